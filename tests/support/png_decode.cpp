/*
 * Turns PNG bytes, PNG files and packed DIBs into one common form, so that tests can compare
 * pictures from different sources pixel by pixel. A file is read whole and passed on as bytes; the
 * bytes go through a WIC stream and decoder, whose first frame is converted to 32 bits per pixel.
 * DIBs are unpacked by hand without WIC. Each entry point returns false on failure, and the
 * picture is to be used only after true.
 */
#include "support/png_decode.h"
#include <objbase.h>
#include <string.h>
#include <wincodec.h>

namespace {

const CLSID kImagingFactory = {0xcacaf262, 0x9370, 0x4615, {0xa1, 0x3b, 0x9f, 0x55, 0x39, 0xda, 0x4c, 0x0a}};
const GUID kBgr32 = {0x6fddc324, 0x4e03, 0x4bfe, {0xb1, 0x85, 0x3d, 0x77, 0x76, 0x8d, 0xc9, 0x0e}};

bool DecodeFrom(IWICImagingFactory* factory, IWICBitmapDecoder* decoder, CDecodedPicture* picture)
{
    IWICBitmapFrameDecode* frame = nullptr;
    IWICFormatConverter* converter = nullptr;
    UINT width = 0;
    UINT height = 0;
    // The chain stops at the first failure, and pointers not reached stay null. That is why the
    // releases below test each one.
    bool ok = SUCCEEDED(decoder->GetFrame(0, &frame)) && SUCCEEDED(frame->GetSize(&width, &height)) &&
              SUCCEEDED(factory->CreateFormatConverter(&converter)) &&
              SUCCEEDED(converter->Initialize(frame, kBgr32, WICBitmapDitherTypeNone, nullptr, 0.0,
                                              WICBitmapPaletteTypeCustom));
    if (ok) {
        picture->width = static_cast<int>(width);
        picture->height = static_cast<int>(height);
        picture->pixels.assign(static_cast<size_t>(width) * height, 0);
        // Rows are packed without padding, 4 bytes a pixel: a picture 3 wide and 2 high has 12
        // bytes a row and 24 in all.
        ok = SUCCEEDED(converter->CopyPixels(nullptr, width * 4, width * height * 4,
                                             reinterpret_cast<BYTE*>(picture->pixels.data())));
        for (uint32_t& p : picture->pixels) {
            // The fourth byte carries no colour in this format. Clearing it lets pixels be
            // compared as whole numbers.
            p &= 0x00ffffff;
        }
    }
    if (converter) {
        converter->Release();
    }
    if (frame) {
        frame->Release();
    }
    return ok;
}

IWICImagingFactory* Factory()
{
    // COM must be initialised on the thread before CoCreateInstance. Repeated calls with the same
    // model do no harm, so each decode simply asks again.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    IWICImagingFactory* factory = nullptr;
    if (FAILED(CoCreateInstance(kImagingFactory, nullptr, CLSCTX_INPROC_SERVER, __uuidof(IWICImagingFactory),
                                reinterpret_cast<void**>(&factory)))) {
        return nullptr;
    }
    return factory;
}

} // namespace

bool DecodePng(const std::vector<unsigned char>& png, CDecodedPicture* picture)
{
    IWICImagingFactory* factory = Factory();
    if (!factory) {
        return false;
    }
    IWICStream* stream = nullptr;
    IWICBitmapDecoder* decoder = nullptr;
    // The stream reads the caller's bytes in place instead of copying them, so they must outlive
    // the stream and decoder; both are released before returning.
    bool ok = SUCCEEDED(factory->CreateStream(&stream)) &&
              SUCCEEDED(stream->InitializeFromMemory(const_cast<BYTE*>(png.data()), static_cast<DWORD>(png.size()))) &&
              SUCCEEDED(factory->CreateDecoderFromStream(stream, nullptr, WICDecodeMetadataCacheOnDemand, &decoder)) &&
              DecodeFrom(factory, decoder, picture);
    if (decoder) {
        decoder->Release();
    }
    if (stream) {
        stream->Release();
    }
    factory->Release();
    return ok;
}

bool DecodePngFile(const std::wstring& path, CDecodedPicture* picture)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    std::vector<unsigned char> bytes(GetFileSize(file, nullptr));
    DWORD read = 0;
    // An empty file needs no read and is left to DecodePng. A read that delivers fewer bytes than
    // the file's size counts as a failure.
    const bool ok = bytes.empty() || (ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) &&
                                      read == bytes.size());
    CloseHandle(file);
    return ok && DecodePng(bytes, picture);
}

bool DecodeDib(const std::vector<unsigned char>& dib, CDecodedPicture* picture)
{
    BITMAPINFOHEADER header;
    if (dib.size() < sizeof(header)) {
        return false;
    }
    // Copied out, because a byte buffer need not be aligned for the header structure.
    memcpy(&header, dib.data(), sizeof(header));
    if (header.biCompression != BI_RGB || (header.biBitCount != 24 && header.biBitCount != 32)) {
        return false;
    }
    const int width = header.biWidth;
    const int height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
    const int bytesPerPixel = header.biBitCount / 8;
    // DIB rows are padded to a multiple of 4 bytes: 3 pixels of 24 bits take 9 bytes, and (9 + 3)
    // with the low two bits cleared gives 12.
    const size_t stride = (static_cast<size_t>(width) * bytesPerPixel + 3) & ~static_cast<size_t>(3);
    // The pixels are taken from right behind the header. Its own size field is used, so the longer
    // header versions are skipped whole as well.
    const size_t offset = header.biSize;
    // Checked before the picture is touched, so data too short for its rows leaves the caller's
    // picture as it was.
    if (dib.size() < offset + stride * height) {
        return false;
    }
    picture->width = width;
    picture->height = height;
    picture->pixels.assign(static_cast<size_t>(width) * height, 0);
    for (int y = 0; y < height; ++y) {
        // Bottom-up data holds the last row first: with a height of 4, picture row 0 comes from
        // stored row 3.
        const int sourceRow = header.biHeight < 0 ? y : height - 1 - y;
        const unsigned char* row = dib.data() + offset + stride * sourceRow;
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = row + static_cast<size_t>(x) * bytesPerPixel;
            // The bytes lie as blue, green, red. A fourth byte, at 32 bits, is left out.
            picture->pixels[static_cast<size_t>(y) * width + x] =
                static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16);
        }
    }
    return true;
}
