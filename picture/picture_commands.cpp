/*
 * Carries out the two commands that deliver a measurement picture: one puts it on the clipboard,
 * the other writes it as a PNG file. Both first take the picture from the panel. The copy keeps
 * the program's windows out until the clipboard has taken the bitmap over, then brings them back.
 * The save encodes on a second thread while the file dialog is open, and asks again after a failed
 * write. The folder of a successful save goes into g_view, where the next dialog starts.
 */
#include "picture/picture_commands.h"
#include <commdlg.h>
#include <thread>
#include <vector>
#include "picture/picture_capture.h"
#include "picture/picture_clipboard.h"
#include "picture/picture_compose.h"
#include "picture/picture_output.h"
#include "core/picture_layout.h"
#include "core/view.h"
#include "res/language.h"
#include "res/resource.h"
#include "res/system_library.h"

namespace {

std::wstring LanguageText(UINT id)
{
    wchar_t text[512] = L"";
    LoadLanguageString(id, text, 512);
    return text;
}

// "name|pattern|" as the dialog's filter: the bars become terminators.
std::vector<wchar_t> Filter()
{
    const std::wstring text = LanguageText(IDS_PICTURE_FILTER);
    std::vector<wchar_t> filter(text.begin(), text.end());
    for (wchar_t& c : filter) {
        if (c == L'|') {
            c = L'\0';
        }
    }
    // The dialog reads the filter as pairs of strings up to an empty one, so the list must end in
    // two terminators even if the text lacks its last bar.
    filter.push_back(L'\0');
    filter.push_back(L'\0');
    return filter;
}

std::wstring NameNow()
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    return PictureFileName(now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond);
}

// Asks for a file name; false when the user cancelled or the dialog cannot be had.
bool AskName(HWND panel, const std::wstring& suggested, std::wstring* path)
{
    const SaveFileNameFn ask = SystemSaveFileName();
    if (!ask) {
        return false;
    }
    // Room for a folder and a name, because after a failed write the suggestion is a full path.
    std::vector<wchar_t> name(kPictureFolderCapacity + MAX_PATH, L'\0');
    lstrcpynW(name.data(), suggested.c_str(), static_cast<int>(name.size()));
    const std::vector<wchar_t> filter = Filter();
    const std::wstring title = LanguageText(IDS_PICTURE_SAVE_TITLE);
    OPENFILENAMEW ofn = {};
    ofn.lStructSize = sizeof(ofn);
    ofn.hwndOwner = panel;
    ofn.lpstrFilter = filter.data();
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = name.data();
    ofn.nMaxFile = static_cast<DWORD>(name.size());
    ofn.lpstrInitialDir = g_view.pictureFolder[0] ? g_view.pictureFolder : nullptr;
    ofn.lpstrTitle = title.c_str();
    ofn.lpstrDefExt = L"png";
    // OFN_NOCHANGEDIR keeps browsing in the dialog from moving the process's current directory.
    ofn.Flags = OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
    if (!ask(&ofn)) {
        return false;
    }
    *path = name.data();
    return true;
}

void KeepFolder(const std::wstring& path)
{
    const size_t slash = path.find_last_of(L"\\/");
    // A folder too long for the buffer is not kept, since a shortened path would name another
    // place; the previous folder stays.
    if (slash == std::wstring::npos || slash + 1 >= static_cast<size_t>(kPictureFolderCapacity)) {
        return;
    }
    lstrcpynW(g_view.pictureFolder, path.substr(0, slash).c_str(), kPictureFolderCapacity);
}

} // namespace

std::wstring SaveFailedMessage(const wchar_t* path, DWORD error)
{
    return LanguageTextWith(IDS_PICTURE_SAVE_FAILED, {path, SystemErrorText(error)});
}

bool CopyPicture(HWND panel)
{
    // The bitmap and the PNG are made when a program pastes them. Kowrel's windows come back once
    // the clipboard has the picture.
    CMeasurementPicture picture = {};
    const bool copied =
        TakeMeasurementPictureStayingOut(panel, &picture) && OfferPictureOnClipboard(&picture.bitmap);
    StepBackIn();
    // After a successful offer the bitmap here is already empty, as the clipboard code owns it;
    // after a failure this frees it.
    FreeMeasurementPicture(&picture);
    if (!copied) {
        MessageBeep(MB_ICONWARNING);
    }
    return copied;
}

bool SavePicture(HWND panel)
{
    // Taken before the dialog covers the screen; the name says when. The PNG is made while the
    // dialog is open.
    CMeasurementPicture picture = {};
    if (!TakeMeasurementPicture(panel, &picture)) {
        MessageBeep(MB_ICONWARNING);
        return false;
    }
    std::vector<unsigned char> png;
    bool encoded = false;
    std::thread encoder([&] { encoded = EncodePng(picture.bitmap, &png); });
    bool waited = false;
    // Joins the encoder on the first call only, since a second join would throw. The picture, png
    // and encoded belong to the encoder until then, so the picture is freed here and the others
    // are read only afterwards.
    const auto wait = [&] {
        if (!waited) {
            encoder.join();
            waited = true;
            FreeMeasurementPicture(&picture);
        }
        return encoded;
    };
    std::wstring suggested = NameNow();
    std::wstring path;
    bool saved = false;
    bool failed = false;
    while (!saved && AskName(panel, suggested, &path)) {
        if (!wait()) {
            failed = true;
            break;
        }
        const DWORD error = WritePictureFile(path.c_str(), png);
        if (!error) {
            KeepFolder(path);
            saved = true;
            break;
        }
        // Nothing is lost: the picture is offered again, for another place.
        MessageBoxW(panel, SaveFailedMessage(path.c_str(), error).c_str(), g_productName, MB_OK | MB_ICONWARNING);
        suggested = path;
    }
    // Needed when the first dialog is cancelled: destroying a thread that was not joined ends the
    // program.
    wait();
    if (failed) {
        MessageBeep(MB_ICONWARNING);
    }
    return saved;
}
