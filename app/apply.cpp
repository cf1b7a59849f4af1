/*
 * Carries the values edited in the settings dialog into g_view and brings the panel and markers
 * into line with them, or drops the edits. ApplySettings first compares the old and new show
 * flags, then copies, has the panel recompute, and last shows the markers and starts the blink
 * timer if one newly appeared. CloseSettings destroys the dialog and frees the option objects;
 * from then on ApplySettings returns at once until they exist again.
 */
#include "app/apply.h"
#include "app/layout.h"
#include "app/reference_field.h"
#include "front/topmost_band.h"
#include "marker/visibility.h"
#include "core/view.h"
#include "options/each_point_page.h"
#include "options/settings_frame.h"
#include "options/general_page.h"
#include "res/resource.h"

namespace {

void CopyShowGroup(const CShowColorGroup& group, CTen& ten)
{
    ten.show = group.show;
    ten.haikei = group.haikei;
    ten.mojiIro = group.mojiIro;
}

// Leaves ten.show alone: the model's flags are set from showModel, and vertices A and B are shown
// without a condition.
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
    const bool modelNew = !(g_view.general.modelRadio == 0 && g_view.model[0].show)
                          && zenpan.general.modelRadio == 0 && zenpan.showModel;
    // Like modelNew, this has to be worked out before the copies below overwrite g_view, or old
    // and new would be equal and nothing would blink. For the model, a modelRadio going from 1 to
    // 0 counts as new even if its show flag was set throughout.
    const bool vertexCNew = !g_view.vertex[2].show && indicate.vertexC.show;
    // Same order as centres, so one index pairs a dialog group with its marker in all the loops
    // below.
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
    // Entry 0 can speak for the whole set, since one group writes the same flag to every excentre.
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

    g_view.general = zenpan.general;
    g_view.model[0].show = zenpan.showModel;
    g_view.model[1].show = zenpan.showModel;

    // The recompute places the centre markers by the new settings before they are shown.
    SendMessageW(panel, WM_APP_UPDATE, 0, 0);

    PlaceInBand(panel);

    for (int i = 0; i < 4; ++i) {
        // A blinkCount of 4 runs out on the fourth tick of the 500 ms timer, after about two
        // seconds.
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
    KeepFocusVisible(panel);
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
    // The window goes first: DestroyWindow sends its messages before it returns, while the option
    // objects still exist. With the pointers cleared, a second call does nothing.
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
