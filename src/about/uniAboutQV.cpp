#include "uniAboutQV.h"

#include "settings/uniSetup.h"
#include "toolkit/Layout.h"

TfrmAboutHelp* frmAboutHelp = nullptr;

TfrmAboutHelp::TfrmAboutHelp() : TForm("frmAboutHelp") {
    SetCaption("关于帮助!");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    Font() = TFont("宋体", -12);
    SetClientSize(420, 290);
    PageControl1.SetBounds(8, 8, 404, 236);

    imgLogo.SetBounds(16, 16, 132, 80);
    imgLogo.SetStretch(true);
    imgLogo.Picture().LoadFromResource("WELCOME");
    lblProduct.Font() = TFont("宋体", -20, clTeal, fsBold);
    PlaceLabel(lblProduct, 164, 24, "Quorvel休息软件");
    PlaceLabel(lblVersion, 164, 58, std::string("版本 ") + QUORVEL_VERSION);
    PlaceLabel(lblPurpose, 16, 120, "定时提醒您休息，劳逸结合，健康工作每一天。");
    PlaceLabel(lblPurpose2, 16, 144, "Quorvel在托盘区运行，右键点击托盘图标打开菜单。");

    PlaceLabel(lblHelp1, 16, 16, "右键点击托盘图标：打开Quorvel的菜单。");
    PlaceLabel(lblHelp2, 16, 40, "左键点击托盘图标：再次显示欢迎画面。");
    PlaceLabel(lblHelp3, 16, 64, "“设    置...”：休息方案、休息模式、屏保与电源。");
    PlaceLabel(lblHelp4, 16, 88, "");
    PlaceLabel(lblDataFile, 28, 110, "");
    PlaceLabel(lblHelp5, 16, 136, "“统    计...”：查看开机、运行和休息的记录。");

    PlaceButton(btnOK, 337, 254, 75, 25, "确定");
    OnShow = Bind(this, &TfrmAboutHelp::FormShow);
    btnOK.OnClick = Bind(this, &TfrmAboutHelp::btnOKClick);
}

// Where the settings are kept depends on the kind of copy: beside a portable one, in the user's
// folder for the installed one.
void TfrmAboutHelp::FormShow(TObject*) {
    const DataPlace& place = frmSetup->DataFiles;
    lblHelp4.SetCaption(place.InstalledCopy ? "设置保存在用户的应用程序数据文件夹中："
                                            : "设置保存在程序所在文件夹的 qv10cfg 文件中：");
    lblDataFile.SetCaption(place.PathOf(ConfigFileName));
}

void TfrmAboutHelp::btnOKClick(TObject*) { Hide(); }
