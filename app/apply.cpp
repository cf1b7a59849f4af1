#include "app/apply.h"
#include "app/blink.h"
#include "app/layout.h"
#include "app/panel.h"
#include "core/view.h"
#include "options/indicate.h"
#include "options/option_dlg.h"
#include "options/zenpan.h"
#include "res/resource.h"

namespace {

void CopyShowGroup(const CShowColorGroup& group, CTen& ten)
{
    ten.show = group.show;
    ten.haikei = group.haikei;
    ten.mojiIro = group.mojiIro;
}

void CopyColorGroup(const CColorGroup& group, CTen& ten)
{
    ten.haikei = group.haikei;
    ten.mojiIro = group.mojiIro;
}

} // namespace

void ApplySettings(HWND panel)
{
    if (!g_optionDlg || !g_optionZenpan || !g_optionIndicate) {
        return;
    }
    const COptionZenpan& zenpan = *g_optionZenpan;
    const COptionIndicate& indicate = *g_optionIndicate;

    // Which markers appear now: they blink, the others keep still.
    const bool modelNew = !(g_view.modelRadio == 0 && g_view.model[0].show)
                          && zenpan.modelRadio == 0 && zenpan.showModel;
    const bool vertexCNew = !g_view.vertex[2].show && indicate.vertexC.show;
    const CShowColorGroup* const centreGroups[4] = {
        &indicate.incentre, &indicate.circumcentre, &indicate.orthocentre, &indicate.centroid,
    };
    CTen* const centres[4] = {
        &g_view.incentre, &g_view.circumcentre, &g_view.orthocentre, &g_view.centroid,
    };
    bool centreNew[4];
    for (int i = 0; i < 4; ++i) {
        centreNew[i] = !centres[i]->show && centreGroups[i]->show;
    }
    const bool excentreNew = !g_view.excentre[0].show && indicate.excentre.show;

    g_view.optionPage = g_optionDlg->page;

    layeredDesig = indicate.layeredDesig;
    layeredAlpha = indicate.layeredAlpha;
    CopyColorGroup(indicate.model, g_view.model[0]);
    CopyColorGroup(indicate.model, g_view.model[1]);
    CopyColorGroup(indicate.vertexA, g_view.vertex[0]);
    CopyColorGroup(indicate.vertexB, g_view.vertex[1]);
    CopyShowGroup(indicate.vertexC, g_view.vertex[2]);
    for (int i = 0; i < 4; ++i) {
        CopyShowGroup(*centreGroups[i], *centres[i]);
    }
    for (CTen& ten : g_view.excentre) {
        CopyShowGroup(indicate.excentre, ten);
    }

    for (int i = 0; i < kRowCount; ++i) {
        g_view.showCheck[i] = zenpan.showCheck[i];
        g_view.showIchi[i] = zenpan.showIchi[i];
    }
    g_view.temae = zenpan.temae;
    g_view.decimalLength = zenpan.decimalLength;
    g_view.angleKind = zenpan.angleKind;
    g_view.decimalDegree = zenpan.decimalDegree;
    g_view.decimalRadian = zenpan.decimalRadian;
    g_view.decimalGrad = zenpan.decimalGrad;
    g_view.decimalPercent = zenpan.decimalPercent;
    g_view.decimalMil = zenpan.decimalMil;
    g_view.decimalOthers = zenpan.decimalOthers;
    g_view.circ = zenpan.circ;
    g_view.decimalSquare = zenpan.decimalSquare;
    g_view.decimalGaisetsuen = zenpan.decimalGaisetsuen;
    g_view.modelRadio = zenpan.modelRadio;
    g_view.unit = zenpan.unit;
    g_view.model[0].show = zenpan.showModel;
    g_view.model[1].show = zenpan.showModel;

    // The recompute places the centre markers by the new settings before they are shown.
    SendMessageW(panel, WM_APP_UPDATE, 0, 0);

    SetWindowPos(panel, g_view.temae ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);

    for (int i = 0; i < 4; ++i) {
        ShowMarker(*centres[i], IsMarkerWanted(*centres[i]), centreNew[i] ? 4 : 0);
    }
    for (CTen& ten : g_view.excentre) {
        ShowMarker(ten, IsMarkerWanted(ten), excentreNew ? 4 : 0);
    }
    for (CTen& ten : g_view.model) {
        ShowMarker(ten, IsMarkerWanted(ten), modelNew ? 4 : 0);
    }
    ShowMarker(g_view.vertex[0], true, 0);
    ShowMarker(g_view.vertex[1], true, 0);
    ShowMarker(g_view.vertex[2], IsMarkerWanted(g_view.vertex[2]), vertexCNew ? 4 : 0);

    SetDlgItemInt(panel, IDC_REFERENCE, g_view.scale, FALSE);
    LayoutRows(panel);
    ShowWindow(panel, SW_SHOWNORMAL);
    InvalidateRect(panel, nullptr, FALSE);
    SetActiveWindow(g_hSettingsDlg);

    bool anyNew = modelNew || vertexCNew || excentreNew;
    for (bool b : centreNew) {
        anyNew = anyNew || b;
    }
    if (anyNew) {
        SetTimer(panel, ID_TIMER_BLINK, 500, nullptr);
    }
}

void CloseSettings(HWND)
{
    if (g_hSettingsDlg) {
        DestroyWindow(g_hSettingsDlg);
    }
    g_hSettingsDlg = nullptr;
    delete g_optionDlg;
    g_optionDlg = nullptr;
    delete g_optionZenpan;
    g_optionZenpan = nullptr;
    delete g_optionIndicate;
    g_optionIndicate = nullptr;
}
