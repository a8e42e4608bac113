// PNG files through the Windows Imaging Component, which every Windows has.
#include <objbase.h>
#include <wincodec.h>
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "display/png_image.h"

namespace quillon {
namespace {

// COM for the calling thread, for as long as the codec runs; a thread that
// has COM already keeps it as it is.
class ComScope {
 public:
  ComScope() : result_(::CoInitializeEx(nullptr, COINIT_MULTITHREADED)) {}
  ~ComScope() {
    if (SUCCEEDED(result_)) ::CoUninitialize();
  }
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;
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
  Interface** out() { return &pointer_; }
  Interface* operator->() const { return pointer_; }
  Interface* get() const { return pointer_; }

 private:
  Interface* pointer_ = nullptr;
};

std::optional<std::wstring> widePath(const std::string& path) {
  if (path.empty()) return std::nullopt;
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

constexpr std::size_t kBgraChannels = 4;

}  // namespace

bool writePng(const std::string& path, const RgbImage& image) {
  if (!isWellFormedImage(image)) return false;
  const std::optional<std::wstring> wide = widePath(path);
  const ComScope com;
  ComPointer<IWICImagingFactory> factory;
  if (!wide || !com.usable() || !createFactory(factory)) return false;
  ComPointer<IWICStream> stream;
  ComPointer<IWICBitmapEncoder> encoder;
  ComPointer<IWICBitmapFrameEncode> frame;
  const auto width = static_cast<UINT>(image.width);
  const auto height = static_cast<UINT>(image.height);
  // WIC's PNG encoder takes blue first; RGB pixel formats it converts itself
  // only on some versions, so the rows are swapped here.
  std::vector<BYTE> bgr(image.rgb.size());
  for (std::size_t i = 0; i + 2 < image.rgb.size(); i += kRgbChannels) {
    bgr[i] = image.rgb[i + 2];
    bgr[i + 1] = image.rgb[i + 1];
    bgr[i + 2] = image.rgb[i];
  }
  WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
  const UINT stride = width * static_cast<UINT>(kRgbChannels);
  bool written =
      SUCCEEDED(factory->CreateStream(stream.out())) &&
      SUCCEEDED(stream->InitializeFromFilename(wide->c_str(), GENERIC_WRITE)) &&
      SUCCEEDED(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.out())) &&
      SUCCEEDED(encoder->Initialize(stream.get(), WICBitmapEncoderNoCache)) &&
      SUCCEEDED(encoder->CreateNewFrame(frame.out(), nullptr)) &&
      SUCCEEDED(frame->Initialize(nullptr)) && SUCCEEDED(frame->SetSize(width, height)) &&
      SUCCEEDED(frame->SetPixelFormat(&format)) &&
      IsEqualGUID(format, GUID_WICPixelFormat24bppBGR) &&
      SUCCEEDED(frame->WritePixels(height, stride, static_cast<UINT>(bgr.size()), bgr.data())) &&
      SUCCEEDED(frame->Commit()) && SUCCEEDED(encoder->Commit());
  return written;
}

bool readPng(const std::string& path, RgbImage& image) {
  const std::optional<std::wstring> wide = widePath(path);
  const ComScope com;
  ComPointer<IWICImagingFactory> factory;
  if (!wide || !com.usable() || !createFactory(factory)) return false;
  ComPointer<IWICBitmapDecoder> decoder;
  ComPointer<IWICBitmapFrameDecode> frame;
  GUID container{};
  if (FAILED(factory->CreateDecoderFromFilename(wide->c_str(), nullptr, GENERIC_READ,
                                                WICDecodeMetadataCacheOnDemand, decoder.out())) ||
      FAILED(decoder->GetContainerFormat(&container)) ||
      !IsEqualGUID(container, GUID_ContainerFormatPng) ||
      FAILED(decoder->GetFrame(0, frame.out()))) {
    return false;
  }
  UINT width = 0;
  UINT height = 0;
  if (FAILED(frame->GetSize(&width, &height)) || width == 0 || height == 0 ||
      width > kMaxPngDimension || height > kMaxPngDimension) {
    return false;
  }
  // Premultiplied alpha is the picture composited onto black, as the other
  // codec reads it; gray, palette and 16-bit files come out as 8-bit colour.
  ComPointer<IWICFormatConverter> converter;
  const UINT stride = width * static_cast<UINT>(kBgraChannels);
  std::vector<BYTE> bgra(static_cast<std::size_t>(stride) * height);
  if (FAILED(factory->CreateFormatConverter(converter.out())) ||
      FAILED(converter->Initialize(frame.get(), GUID_WICPixelFormat32bppPBGRA,
                                   WICBitmapDitherTypeNone, nullptr, 0.0,
                                   WICBitmapPaletteTypeCustom)) ||
      FAILED(converter->CopyPixels(nullptr, stride, static_cast<UINT>(bgra.size()), bgra.data()))) {
    return false;
  }
  RgbImage result;
  result.width = static_cast<int32_t>(width);
  result.height = static_cast<int32_t>(height);
  result.rgb.resize(static_cast<std::size_t>(width) * height * kRgbChannels);
  for (std::size_t pixel = 0; pixel < static_cast<std::size_t>(width) * height; ++pixel) {
    result.rgb[pixel * kRgbChannels] = bgra[pixel * kBgraChannels + 2];
    result.rgb[pixel * kRgbChannels + 1] = bgra[pixel * kBgraChannels + 1];
    result.rgb[pixel * kRgbChannels + 2] = bgra[pixel * kBgraChannels];
  }
  image = std::move(result);
  return true;
}

}  // namespace quillon
