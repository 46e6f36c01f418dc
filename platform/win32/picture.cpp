#include "platform/win32/picture.h"

#include <wincodec.h>

#include <span>

#include "platform/win32/procedure.h"

namespace jadwal::platform::win32 {

namespace {

// WIC's factory from the DLL itself, the way COM would make it.
HRESULT createFactory(HMODULE wic, IWICImagingFactory** factory) {
  using GetClassObject = HRESULT(WINAPI*)(REFCLSID, REFIID, void**);
  const auto getClassObject =
      procedure<GetClassObject>(wic, "DllGetClassObject");
  if (!getClassObject) return E_NOINTERFACE;
  ComPtr<IClassFactory> classFactory;
  const HRESULT got =
      getClassObject(CLSID_WICImagingFactory, IID_IClassFactory,
                     reinterpret_cast<void**>(classFactory.put()));
  if (FAILED(got)) return got;
  return classFactory->CreateInstance(nullptr, IID_IWICImagingFactory,
                                      reinterpret_cast<void**>(factory));
}

std::size_t pixelCount(PixelSize size) {
  return static_cast<std::size_t>(size.width) * size.height;
}

}  // namespace

ScopedBitmap createPixelBitmap(PixelSize size, std::uint32_t*& pixels) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = size.width;
  info.bmiHeader.biHeight = -size.height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  ScopedBitmap bitmap(
      CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  pixels = static_cast<std::uint32_t*>(bits);
  return bitmap;
}

ScaledPicture::ScaledPicture(HINSTANCE instance, int id) {
  HRSRC found = FindResourceW(instance, MAKEINTRESOURCEW(id), RT_RCDATA);
  HGLOBAL loaded = found ? LoadResource(instance, found) : nullptr;
  void* bytes = loaded ? LockResource(loaded) : nullptr;
  if (!bytes) return;

  // Loaded here rather than through COM, which would keep it (and the four
  // DLLs it needs, some 2.5 MB under Wine) for the program's life: it goes
  // once the picture is decoded, after the objects made from it.
  const ScopedModule wic(LoadLibraryExW(L"windowscodecs.dll", nullptr,
                                        LOAD_LIBRARY_SEARCH_SYSTEM32));
  if (!wic) return;
  ComPtr<IWICImagingFactory> factory;
  ComPtr<IWICStream> stream;
  ComPtr<IWICBitmapDecoder> decoder;
  ComPtr<IWICBitmapFrameDecode> frame;
  ComPtr<IWICFormatConverter> converter;
  UINT width = 0;
  UINT height = 0;
  if (FAILED(createFactory(wic.get(), factory.put())) ||
      FAILED(factory->CreateStream(stream.put())) ||
      FAILED(stream->InitializeFromMemory(static_cast<BYTE*>(bytes),
                                          SizeofResource(instance, found))) ||
      FAILED(factory->CreateDecoderFromStream(stream.get(), nullptr,
                                              WICDecodeMetadataCacheOnDemand,
                                              decoder.put())) ||
      FAILED(decoder->GetFrame(0, frame.put())) ||
      FAILED(factory->CreateFormatConverter(converter.put())) ||
      FAILED(converter->Initialize(frame.get(), GUID_WICPixelFormat32bppPBGRA,
                                   WICBitmapDitherTypeNone, nullptr, 0.0,
                                   WICBitmapPaletteTypeCustom)) ||
      FAILED(converter->GetSize(&width, &height)))
    return;

  const PixelSize size{static_cast<int>(width), static_cast<int>(height)};
  std::uint32_t* pixels = nullptr;
  ScopedBitmap bitmap = createPixelBitmap(size, pixels);
  if (!bitmap) return;
  const UINT stride = width * 4;
  if (FAILED(converter->CopyPixels(nullptr, stride, stride * height,
                                   reinterpret_cast<BYTE*>(pixels))))
    return;
  natural_ = std::move(bitmap);
  naturalPixels_ = pixels;
  naturalSize_ = size_ = size;
}

PictureDecoding::PictureDecoding(HINSTANCE instance, int id)
    : instance_(instance), id_(id), thread_(decode, this) {
  if (!thread_.started()) decode(this);  // no thread to be had: here, then
}

ScaledPicture PictureDecoding::take() {
  thread_.join();
  return std::move(picture_);
}

DWORD WINAPI PictureDecoding::decode(void* self) {
  auto& decoding = *static_cast<PictureDecoding*>(self);
  // A thread without windows belongs in the multithreaded apartment; one
  // that already has COM keeps its own. The COM objects go before COM does.
  const ScopedComInit com(COINIT_MULTITHREADED);
  if (com.usable())
    decoding.picture_ = ScaledPicture(decoding.instance_, decoding.id_);
  return 0;
}

void ScaledPicture::resize(PixelSize size) {
  if (empty() || (size.width == size_.width && size.height == size_.height))
    return;
  size_ = size;
  if (size.width == naturalSize_.width && size.height == naturalSize_.height) {
    resized_.reset();
    return;
  }
  std::uint32_t* pixels = nullptr;
  ScopedBitmap bitmap = createPixelBitmap(size, pixels);
  if (!bitmap) {
    // Out of memory: the natural size is better than nothing.
    resized_.reset();
    size_ = naturalSize_;
    return;
  }
  GdiFlush();  // GDI may still be drawing from the source
  resample({naturalPixels_, pixelCount(naturalSize_)}, naturalSize_,
           {pixels, pixelCount(size)}, size);
  resized_ = std::move(bitmap);
}

void ScaledPicture::draw(HDC dc, int left, int top) const {
  if (empty()) return;
  const ScopedMemoryDc source(CreateCompatibleDC(dc));
  if (!source) return;
  const ScopedSelect selected(source.get(),
                              resized_ ? resized_.get() : natural_.get());
  BitBlt(dc, left, top, size_.width, size_.height, source.get(), 0, 0, SRCCOPY);
}

}  // namespace jadwal::platform::win32
