/*
 * Reads and writes PNG files through the Windows Imaging Component as 32-bit BGRA pixels. Each
 * call converts the path to UTF-16, sets up COM for its thread with ComScope and creates an
 * imaging factory. It then chains the stream, encoder or decoder, frame and converter steps,
 * stopping at the first failed HRESULT. The locals are destroyed in reverse order of construction,
 * so every ComPointer releases its interface before ComScope's destructor ends COM for the thread.
 */
#include "display/png_wic_win32.h"

#include <objbase.h>
#include <wincodec.h>
#include <windows.h>

#include <optional>

namespace quillon {
namespace {

constexpr UINT kBytesPerPixel = 4;

// COM for the calling thread, for as long as the codec runs; a thread that
// has COM already keeps it as it is.
class ComScope {
 public:
  // The HRESULT is kept so that the destructor and usable() can decide from it.
  ComScope() : result_(::CoInitializeEx(nullptr, COINIT_MULTITHREADED)) {}
  ~ComScope() {
    // S_FALSE counts as SUCCEEDED and also needs a matching CoUninitialize. RPC_E_CHANGED_MODE
    // leaves the thread's existing apartment untouched.
    if (SUCCEEDED(result_)) ::CoUninitialize();
  }
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;
  // A thread already in another apartment can still create in-process objects, so
  // RPC_E_CHANGED_MODE is accepted.
  bool usable() const { return SUCCEEDED(result_) || result_ == RPC_E_CHANGED_MODE; }

 private:
  HRESULT result_;
};

// Releases a COM interface when it goes.
template <typename Interface>
class ComPointer {
 public:
  ComPointer() = default;
  ~ComPointer() {
    if (pointer_ != nullptr) pointer_->Release();
  }
  ComPointer(const ComPointer&) = delete;
  ComPointer& operator=(const ComPointer&) = delete;
  // A creating call fills the pointer through this address. Each ComPointer here receives it
  // exactly once, while it is still null.
  Interface** out() { return &pointer_; }
  Interface* operator->() const { return pointer_; }
  Interface* get() const { return pointer_; }

 private:
  Interface* pointer_ = nullptr;
};

// Paths are in the ANSI code page, as the C runtime gives them.
std::optional<std::wstring> widePath(const std::string& path) {
  // An empty path gives nullopt without calling the converter.
  if (path.empty()) return std::nullopt;
  // The first call only measures the wide length. MB_ERR_INVALID_CHARS makes bytes that aren't
  // valid in the ANSI code page fail, and the result becomes nullopt. The input length is
  // explicit, so no terminator is counted.
  const int length = ::MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, path.data(),
                                           static_cast<int>(path.size()), nullptr, 0);
  if (length <= 0) return std::nullopt;
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  ::MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, path.data(), static_cast<int>(path.size()),
                        wide.data(), length);
  return wide;
}

bool createFactory(ComPointer<IWICImagingFactory>& factory) {
  return SUCCEEDED(::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                      IID_IWICImagingFactory,
                                      reinterpret_cast<void**>(factory.out())));
}

}  // namespace

bool writeBgraPng(const std::string& path, const BgraPixels& pixels, bool withAlpha) {
  const std::optional<std::wstring> wide = widePath(path);
  const ComScope com;
  ComPointer<IWICImagingFactory> factory;
  if (!wide || !com.usable() || !createFactory(factory) || pixels.width == 0 ||
      pixels.height == 0 ||
      pixels.bgra.size() != uint64_t{pixels.width} * pixels.height * kBytesPerPixel) {
    return false;
  }
  ComPointer<IWICStream> stream;
  ComPointer<IWICBitmapEncoder> encoder;
  ComPointer<IWICBitmapFrameEncode> frame;
  // The encoder writes a colour type from the format; it may answer with
  // another format it prefers, which is refused.
  const WICPixelFormatGUID wanted =
      withAlpha ? GUID_WICPixelFormat32bppBGRA : GUID_WICPixelFormat32bppBGR;
  WICPixelFormatGUID format = wanted;
  // Rows are packed with no padding. Example: width 100 gives a stride of 400 bytes.
  const UINT stride = pixels.width * kBytesPerPixel;
  // Each && runs the next step only if the previous one succeeded, so the first failure returns
  // false. The frame commits before the encoder, which finishes the file.
  return SUCCEEDED(factory->CreateStream(stream.out())) &&
         SUCCEEDED(stream->InitializeFromFilename(wide->c_str(), GENERIC_WRITE)) &&
         SUCCEEDED(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.out())) &&
         SUCCEEDED(encoder->Initialize(stream.get(), WICBitmapEncoderNoCache)) &&
         SUCCEEDED(encoder->CreateNewFrame(frame.out(), nullptr)) &&
         SUCCEEDED(frame->Initialize(nullptr)) &&
         SUCCEEDED(frame->SetSize(pixels.width, pixels.height)) &&
         SUCCEEDED(frame->SetPixelFormat(&format)) && IsEqualGUID(format, wanted) &&
         SUCCEEDED(frame->WritePixels(pixels.height, stride, static_cast<UINT>(pixels.bgra.size()),
                                      const_cast<BYTE*>(pixels.bgra.data()))) &&
         SUCCEEDED(frame->Commit()) && SUCCEEDED(encoder->Commit());
}

// `pixels` is replaced only on success. `error` is set on each failure path.
bool readBgraPng(const std::string& path, bool premultiplied, uint64_t largestPixelCount,
                 BgraPixels& pixels, std::string& error) {
  const std::optional<std::wstring> wide = widePath(path);
  const ComScope com;
  ComPointer<IWICImagingFactory> factory;
  if (!wide || !com.usable() || !createFactory(factory)) {
    error = "the Windows Imaging Component is not available";
    return false;
  }
  ComPointer<IWICBitmapDecoder> decoder;
  ComPointer<IWICBitmapFrameDecode> frame;
  // The container check refuses other image formats that WIC could also decode.
  GUID container{};
  if (FAILED(factory->CreateDecoderFromFilename(wide->c_str(), nullptr, GENERIC_READ,
                                                WICDecodeMetadataCacheOnDemand, decoder.out())) ||
      FAILED(decoder->GetContainerFormat(&container)) ||
      !IsEqualGUID(container, GUID_ContainerFormatPng) ||
      FAILED(decoder->GetFrame(0, frame.out()))) {
    error = "not a PNG file that can be read";
    return false;
  }
  UINT width = 0;
  UINT height = 0;
  // The product is taken in 64 bits, so width times height can't wrap UINT before the comparison
  // with largestPixelCount.
  if (FAILED(frame->GetSize(&width, &height)) || width == 0 || height == 0 ||
      uint64_t{width} * height > largestPixelCount) {
    error = "image too large";
    return false;
  }
  // Gray, palette and 16-bit files come out as 8-bit colour.
  ComPointer<IWICFormatConverter> converter;
  // The buffer is sized before conversion for the converter to fill exactly: width*height*4 bytes.
  BgraPixels read{width, height, std::vector<uint8_t>(uint64_t{width} * height * kBytesPerPixel)};
  const UINT stride = width * kBytesPerPixel;
  if (FAILED(factory->CreateFormatConverter(converter.out())) ||
      FAILED(converter->Initialize(
          frame.get(), premultiplied ? GUID_WICPixelFormat32bppPBGRA : GUID_WICPixelFormat32bppBGRA,
          WICBitmapDitherTypeNone, nullptr, 0.0, WICBitmapPaletteTypeCustom)) ||
      FAILED(converter->CopyPixels(nullptr, stride, static_cast<UINT>(read.bgra.size()),
                                   read.bgra.data()))) {
    error = "the PNG file's pixels can't be read";
    return false;
  }
  pixels = std::move(read);
  return true;
}

}  // namespace quillon
