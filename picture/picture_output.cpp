/*
 * Turns a captured bitmap into the forms that leave the program. EncodePng runs the Windows
 * Imaging Component over a memory stream and copies the finished bytes out; PackedDib lays out the
 * same pixels as one block of header and rows. Both take their rows from PutRow24 and Stride24, so
 * they agree on byte order and padding. WritePictureFile knows nothing of pictures: it puts
 * finished bytes on disk through a temporary file and reports failure as a system error code.
 */
#include "picture/picture_output.h"
#include <objbase.h>
#include <string.h>
#include <wincodec.h>
#include <string>

namespace {

// The imaging component's own identifiers.
const CLSID kImagingFactory = {0xcacaf262, 0x9370, 0x4615, {0xa1, 0x3b, 0x9f, 0x55, 0x39, 0xda, 0x4c, 0x0a}};
const GUID kPngContainer = {0x1b7cfaf4, 0x713f, 0x473c, {0xbb, 0xcd, 0x61, 0x37, 0x42, 0x5f, 0xae, 0xaf}};
const GUID kBgr24 = {0x6fddc324, 0x4e03, 0x4bfe, {0xb1, 0x85, 0x3d, 0x77, 0x76, 0x8d, 0xc9, 0x0c}};

// Accepts null and leaves null behind, so the encoders can release everything at the end whichever
// step failed.
template <typename T>
void Release(T*& p)
{
    if (p) {
        p->Release();
        p = nullptr;
    }
}

// COM for the calling thread for as long as this lives, unless it already had it.
class CComScope {
public:
    // CoInitializeEx fails when the thread already has COM in another mode. COM is usable then,
    // but that call must not be balanced by CoUninitialize, hence the flag.
    CComScope() : initialised(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    virtual ~CComScope()
    {
        if (initialised) {
            CoUninitialize();
        }
    }
    bool initialised;
};

// Rows of 24-bit blue, green, red, each padded to four bytes.
int Stride24(int width)
{
    // Rounds up to a multiple of four: 5 pixels are 15 bytes, 15 + 3 = 18, and clearing the low
    // two bits gives 16.
    return (width * 3 + 3) & ~3;
}

// Takes the low three bytes of each pixel, lowest first, and drops the top one: 0x00112233 becomes
// 33 22 11. Padding bytes are not touched, so the caller supplies a zeroed buffer.
void PutRow24(const uint32_t* source, int width, unsigned char* row)
{
    for (int x = 0; x < width; ++x) {
        const uint32_t p = source[x];
        row[3 * x] = static_cast<unsigned char>(p);
        row[3 * x + 1] = static_cast<unsigned char>(p >> 8);
        row[3 * x + 2] = static_cast<unsigned char>(p >> 16);
    }
}

// Rows go into the file as they are, without a filter tried on each: much quicker to write, and
// screen pictures, flat areas and sharp edges, compress about as well.
void PlainRows(IPropertyBag2* options)
{
    if (!options) {
        return;
    }
    PROPBAG2 option = {};
    option.pstrName = const_cast<LPOLESTR>(L"FilterOption");
    VARIANT value = {};    // VT_EMPTY, as VariantInit makes it, without importing its library at start
    value.vt = VT_UI1;
    value.bVal = WICPngFilterNone;
    // The result is ignored: a refused option changes only how the rows are filtered, not whether
    // the picture can be encoded.
    options->Write(1, &option, &value);
}

// Each step runs only if the one before succeeded, and the interfaces are released on every path.
// The stream stays the caller's.
bool EncodeInto(IWICImagingFactory* factory, IStream* stream, const CPixelBitmap& picture)
{
    IWICBitmapEncoder* encoder = nullptr;
    IWICBitmapFrameEncode* frame = nullptr;
    IPropertyBag2* options = nullptr;
    // The options exist only once the frame is created and count only if set before the frame's
    // Initialize, so PlainRows sits between the two; the comma operator keeps the chain going
    // whatever it does.
    bool ok = SUCCEEDED(factory->CreateEncoder(kPngContainer, nullptr, &encoder)) &&
              SUCCEEDED(encoder->Initialize(stream, WICBitmapEncoderNoCache)) &&
              SUCCEEDED(encoder->CreateNewFrame(&frame, &options)) && (PlainRows(options), true) &&
              SUCCEEDED(frame->Initialize(options)) &&
              SUCCEEDED(frame->SetSize(static_cast<UINT>(picture.width), static_cast<UINT>(picture.height)));
    // SetPixelFormat may put the nearest format it supports in place of the one asked for.
    // Anything but 24-bit BGR is refused, since the rows below are built for that layout alone.
    WICPixelFormatGUID format = kBgr24;
    ok = ok && SUCCEEDED(frame->SetPixelFormat(&format)) && IsEqualGUID(format, kBgr24);
    if (ok) {
        const int stride = Stride24(picture.width);
        std::vector<unsigned char> rows(static_cast<size_t>(stride) * picture.height);
        for (int y = 0; y < picture.height; ++y) {
            PutRow24(picture.bits + static_cast<size_t>(y) * picture.width, picture.width,
                     rows.data() + static_cast<size_t>(y) * stride);
        }
        // The frame must be committed before the encoder; only then is the PNG complete in the
        // stream.
        ok = SUCCEEDED(frame->WritePixels(static_cast<UINT>(picture.height), static_cast<UINT>(stride),
                                          static_cast<UINT>(rows.size()), rows.data())) &&
             SUCCEEDED(frame->Commit()) && SUCCEEDED(encoder->Commit());
    }
    Release(options);
    Release(frame);
    Release(encoder);
    return ok;
}

// Keeps the trailing separator: "C:\a\b.png" gives "C:\a\", and a bare "b.png" gives ".", the
// current folder.
std::wstring FolderOf(const wchar_t* path)
{
    std::wstring folder = path;
    const size_t slash = folder.find_last_of(L"\\/");
    folder = slash == std::wstring::npos ? std::wstring(L".") : folder.substr(0, slash + 1);
    return folder;
}

} // namespace

bool EncodePng(const CPixelBitmap& picture, std::vector<unsigned char>* png)
{
    png->clear();
    if (!picture.bits || picture.width <= 0 || picture.height <= 0) {
        return false;
    }
    // Declared before the interfaces are obtained and destroyed on return, after both Release
    // calls, so COM outlives every object used here.
    CComScope com;
    IWICImagingFactory* factory = nullptr;
    IStream* stream = nullptr;
    bool ok = SUCCEEDED(CoCreateInstance(kImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                         __uuidof(IWICImagingFactory), reinterpret_cast<void**>(&factory))) &&
              SUCCEEDED(CreateStreamOnHGlobal(nullptr, TRUE, &stream)) && EncodeInto(factory, stream, picture);
    if (ok) {
        STATSTG stat = {};
        HGLOBAL memory = nullptr;
        // The memory block can be larger than what was written to it, so the length comes from the
        // stream's Stat.
        ok = SUCCEEDED(stream->Stat(&stat, STATFLAG_NONAME)) && SUCCEEDED(GetHGlobalFromStream(stream, &memory));
        const void* data = ok ? GlobalLock(memory) : nullptr;
        if (data) {
            const unsigned char* bytes = static_cast<const unsigned char*>(data);
            // The stream owns the block and frees it on release, so the bytes are copied out
            // first.
            png->assign(bytes, bytes + static_cast<size_t>(stat.cbSize.QuadPart));
            GlobalUnlock(memory);
        }
        ok = data != nullptr && !png->empty();
    }
    Release(stream);
    Release(factory);
    return ok;
}

std::vector<unsigned char> PackedDib(const CPixelBitmap& picture)
{
    BITMAPINFOHEADER header = {};
    header.biSize = sizeof(header);
    header.biWidth = picture.width;
    header.biHeight = picture.height;    // bottom row first
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    const int stride = Stride24(picture.width);
    header.biSizeImage = static_cast<DWORD>(stride) * static_cast<DWORD>(picture.height);
    std::vector<unsigned char> dib(sizeof(header) + header.biSizeImage, 0);
    memcpy(dib.data(), &header, sizeof(header));
    for (int y = 0; y < picture.height; ++y) {
        // Flips the picture: source row 0 lands in the last row, at (height - 1) * stride after
        // the header.
        PutRow24(picture.bits + static_cast<size_t>(y) * picture.width, picture.width,
                 dib.data() + sizeof(header) + static_cast<size_t>(picture.height - 1 - y) * stride);
    }
    return dib;
}

DWORD WritePictureFile(const wchar_t* path, const std::vector<unsigned char>& bytes)
{
    const std::wstring folder = FolderOf(path);
    wchar_t part[MAX_PATH + 16] = L"";
    // GetTempFileNameW accepts no folder longer than MAX_PATH - 14. With 0 as its number it also
    // creates the file, which reserves the name and obliges every later failure to delete it.
    if (folder.size() >= MAX_PATH - 14 || !GetTempFileNameW(folder.c_str(), L"kow", 0, part)) {
        return GetLastError() ? GetLastError() : ERROR_PATH_NOT_FOUND;
    }
    HANDLE file = CreateFileW(part, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        DeleteFileW(part);
        return error ? error : ERROR_WRITE_FAULT;
    }
    DWORD written = 0;
    // The data is flushed before the rename, so the final name is not given to bytes still waiting
    // in the cache.
    const bool wrote = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                       written == bytes.size() && FlushFileBuffers(file);
    // Read before CloseHandle, which may change the last error. A short write can leave it 0; the
    // check on wrote below still reports that as a write fault.
    DWORD error = wrote ? 0 : GetLastError();
    CloseHandle(file);
    if (wrote && !MoveFileExW(part, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        error = GetLastError();
    }
    if (error || !wrote) {
        DeleteFileW(part);
        return error ? error : ERROR_WRITE_FAULT;
    }
    return 0;
}
