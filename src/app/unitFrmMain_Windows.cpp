// Opening and closing the decorative windows.
#include "decor/sceneOnTop.h"
#include "decor/uniDesktopDeco.h"
#include "unitFrmMain.h"

void TfrmMain::ShowDesktopDeco(bool show) {
    if (show) {
        Application->CreateForm(frmDesktopDeco);
        frmDesktopDeco->Show();
    } else if (TForm* open = Application->FindForm("frmDesktopDeco")) {
        open->Close();
    }
}

void TfrmMain::ShowSceneOnTop(bool show) {
    if (show)
        Application->CreateForm(SOTForm);
    else if (TForm* open = Application->FindForm("SOTForm"))
        open->Close();
}
