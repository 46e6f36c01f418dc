#include "platform/win32/fonts.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/layout.h"
#include "platform/win32/picture.h"
#include "platform/win32/text.h"

namespace jadwal::platform::win32 {

namespace {

bool sameFont(const Font& a, const Font& b) {
  return a.face == b.face && a.centipoints == b.centipoints &&
         a.weight == b.weight;
}

// Scalable sans-serif faces that stand in for a face that cannot give the
// height asked: Windows has the first, Wine the second.
constexpr const wchar_t* scalableStandIns[] = {L"Microsoft Sans Serif",
                                               L"Tahoma"};

ScopedFont createFont(const wchar_t* face, int pixelHeight, int weight) {
  // FF_SWISS lets the font mapper pick the nearest sans-serif face where
  // the named one is missing.
  return ScopedFont(CreateFontW(-pixelHeight, 0, 0, 0, weight, FALSE, FALSE,
                                FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                VARIABLE_PITCH | FF_SWISS, face));
}

// What the font mapper really made of a font: the face it chose, and the
// character height and weight that face gives.
struct MadeFont {
  wchar_t face[LF_FACESIZE];
  int pixelHeight;
  int weight;
};

MadeFont measure(HDC dc, HFONT font) {
  MadeFont made{};
  const ScopedSelect selected(dc, font);
  TEXTMETRICW metrics{};
  if (!GetTextMetricsW(dc, &metrics)) return made;
  GetTextFaceW(dc, LF_FACESIZE, made.face);
  made.pixelHeight = metrics.tmHeight - metrics.tmInternalLeading;
  made.weight = metrics.tmWeight;
  return made;
}

// The width that drawing the text with the DC's font really covers, or -1
// if it could not be drawn.
int inkWidth(HDC dc, const std::wstring& text, SIZE room) {
  std::uint32_t* pixels = nullptr;
  const ScopedBitmap canvas = createPixelBitmap({room.cx, room.cy}, pixels);
  if (!canvas) return -1;
  const ScopedSelect drawing(dc, canvas.get());
  PatBlt(dc, 0, 0, room.cx, room.cy, WHITENESS);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  // Room on both sides for glyphs that overhang their advance.
  TextOutW(dc, room.cy, 0, text.c_str(), static_cast<int>(text.size()));
  GdiFlush();
  int left = room.cx;
  int right = -1;
  for (int y = 0; y < room.cy; ++y) {
    for (int x = 0; x < room.cx; ++x) {
      if ((pixels[y * room.cx + x] & 0xFFFFFF) == 0xFFFFFF) continue;
      left = std::min(left, x);
      right = std::max(right, x);
    }
  }
  return right < 0 ? 0 : right - left + 1;
}

// Whether the font draws each text as wide as it measures it, which the
// controls' layout relies on: the advances, less the side bearings of the
// first and last letters. Not every face does: under Wine, Tahoma Bold
// draws its smaller sizes from bitmaps of other widths than it reports,
// and its text would be cut off or unevenly spaced.
bool drawsAsMeasured(HDC dc, HFONT font,
                     const std::vector<std::wstring>& texts) {
  const ScopedSelect selected(dc, font);
  for (const std::wstring& text : texts) {
    SIZE measured{};
    if (!GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()),
                               &measured))
      continue;
    int expected = measured.cx;
    ABC first{};
    ABC last{};
    // Only scalable faces have side bearings to tell.
    if (GetCharABCWidthsW(dc, text.front(), text.front(), &first) &&
        GetCharABCWidthsW(dc, text.back(), text.back(), &last))
      expected -= first.abcA + last.abcC;
    const int ink =
        inkWidth(dc, text, {measured.cx + 2 * measured.cy, measured.cy});
    // Smoothed edges may add a pixel on either side.
    if (ink >= 0 && std::abs(ink - expected) > 2 + expected / 50) return false;
  }
  return true;
}

// The font's named face where it gives the font's height and weight (a
// bitmap face gives the nearest of its few sizes instead), else the first
// stand-in that is there, else the font mapper's sans-serif face; the first
// two only where they draw the texts as they measure them.
ScopedFont makeFont(const Font& font, int pixelHeight,
                    const std::vector<std::wstring>& texts, HDC dc) {
  ScopedFont named =
      createFont(wide(font.face).c_str(), pixelHeight, font.weight);
  // With nothing to measure on, the named face is the best guess.
  if (named && !dc) return named;
  if (named) {
    const MadeFont made = measure(dc, named.get());
    if (made.pixelHeight == pixelHeight && made.weight == font.weight &&
        drawsAsMeasured(dc, named.get(), texts))
      return named;
  }
  for (const wchar_t* face : scalableStandIns) {
    ScopedFont standIn = createFont(face, pixelHeight, font.weight);
    // Asked for a face it lacks, the mapper gives another one.
    if (standIn && lstrcmpiW(measure(dc, standIn.get()).face, face) == 0 &&
        drawsAsMeasured(dc, standIn.get(), texts))
      return standIn;
  }
  return createFont(L"", pixelHeight, font.weight);
}

}  // namespace

Fonts::Fonts(const WindowDescription& window, int dpi) {
  // Only to measure the fonts made: no window's DC is needed for that.
  const ScopedMemoryDc measuring(CreateCompatibleDC(nullptr));
  for (const ControlDescription& control : window.controls) {
    const Font& font = fontOf(window, control);
    if (control.kind == ControlKind::image || find(font)) continue;
    std::vector<std::wstring> captions;
    for (const ControlDescription& other : window.controls)
      if (other.kind != ControlKind::image &&
          sameFont(fontOf(window, other), font) && !other.caption.empty())
        captions.push_back(wide(shownText(other.caption)));
    fonts_.push_back({font, makeFont(font, fontPixelHeight(font, dpi), captions,
                                     measuring.get())});
  }
}

HFONT Fonts::find(const Font& font) const {
  for (const Made& made : fonts_)
    if (sameFont(made.font, font)) return made.handle.get();
  return nullptr;
}

}  // namespace jadwal::platform::win32
