// The about window: the product's name and version, and where to get help.
#pragma once

#include "toolkit/Forms.h"

class TfrmAboutHelp : public TForm {
public:
    TfrmAboutHelp();

    TPageControl PageControl1{this, "PageControl1"};
    TTabSheet tshAbout{&PageControl1, "tshAbout", "关于Quorvel..."};
    TImage imgLogo{&tshAbout, "imgLogo"};
    TLabel lblProduct{&tshAbout, "lblProduct"};
    TLabel lblVersion{&tshAbout, "lblVersion"};
    TLabel lblPurpose{&tshAbout, "lblPurpose"};
    TLabel lblPurpose2{&tshAbout, "lblPurpose2"};
    TTabSheet tshHelp{&PageControl1, "tshHelp", "帮助与支持"};
    TLabel lblHelp1{&tshHelp, "lblHelp1"};
    TLabel lblHelp2{&tshHelp, "lblHelp2"};
    TLabel lblHelp3{&tshHelp, "lblHelp3"};
    TLabel lblHelp4{&tshHelp, "lblHelp4"};
    TLabel lblDataFile{&tshHelp, "lblDataFile"};
    TLabel lblHelp5{&tshHelp, "lblHelp5"};
    TButton btnOK{this, "btnOK"};

    void FormShow(TObject* sender);
    void btnOKClick(TObject* sender);
};

extern TfrmAboutHelp* frmAboutHelp;
