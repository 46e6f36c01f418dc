#include "platform/win32/fonts.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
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
// height or the weight asked: Windows has the first two, Wine the second,
// and under Wine a Linux system's own faces show through as the last two.
constexpr const wchar_t* scalableStandIns[] = {
    L"Microsoft Sans Serif", L"Tahoma", L"Liberation Sans", L"DejaVu Sans"};

// A bold face covers at least this much more than its regular weight where
// it draws bold. Under Wine, Tahoma Bold says it is bold and draws most
// sizes with the regular's strokes: it covers the same.
constexpr double boldCoverage = 1.15;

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

// A caption and the width its control leaves it, in pixels.
struct Caption {
  std::wstring text;
  LONG room;
};

// What drawing the captions with a font really gives.
struct Drawn {
  // Each text's ink as wide as the font measures the text, which the
  // controls' layout relies on: the advances, less the side bearings of
  // the first and last letters. Not every face does: under Wine, Tahoma
  // Bold draws its smaller sizes from bitmaps of other widths than it
  // reports, and its text would be cut off or unevenly spaced.
  bool asMeasured = true;
  bool fits = true;            // each text within its room
  std::uint64_t coverage = 0;  // the ink's darkness, summed
  long width = 0;              // the texts' measured widths, summed
};

// Draws the texts black on white, one to a row of one bitmap, and reads
// the ink back.
Drawn draw(HDC dc, HFONT font, const std::vector<Caption>& texts) {
  Drawn drawn;
  const ScopedSelect selected(dc, font);
  std::vector<SIZE> sizes;
  LONG canvasWidth = 1;
  LONG canvasHeight = 0;
  for (const Caption& caption : texts) {
    SIZE measured{};
    GetTextExtentPoint32W(dc, caption.text.c_str(),
                          static_cast<int>(caption.text.size()), &measured);
    sizes.push_back(measured);
    drawn.width += measured.cx;
    if (measured.cx > caption.room) drawn.fits = false;
    // Room on both sides for glyphs that overhang their advance.
    canvasWidth = std::max(canvasWidth, measured.cx + 2 * measured.cy);
    canvasHeight += measured.cy;
  }
  if (canvasHeight <= 0) return drawn;
  std::uint32_t* pixels = nullptr;
  const ScopedBitmap canvas =
      createPixelBitmap({canvasWidth, canvasHeight}, pixels);
  if (!canvas) return drawn;
  const ScopedSelect drawing(dc, canvas.get());
  PatBlt(dc, 0, 0, canvasWidth, canvasHeight, WHITENESS);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  LONG top = 0;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    TextOutW(dc, sizes[i].cy, top, texts[i].text.c_str(),
             static_cast<int>(texts[i].text.size()));
    top += sizes[i].cy;
  }
  GdiFlush();
  top = 0;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const std::wstring& text = texts[i].text;
    int left = canvasWidth;
    int right = -1;
    for (LONG y = top; y < top + sizes[i].cy; ++y) {
      for (LONG x = 0; x < canvasWidth; ++x) {
        const std::uint32_t pixel = pixels[y * canvasWidth + x];
        const unsigned dark = 3 * 0xFF - (pixel & 0xFF) - (pixel >> 8 & 0xFF) -
                              (pixel >> 16 & 0xFF);
        if (dark == 0) continue;
        drawn.coverage += dark;
        left = std::min(left, static_cast<int>(x));
        right = std::max(right, static_cast<int>(x));
      }
    }
    top += sizes[i].cy;
    if (right < 0) continue;
    LONG expected = sizes[i].cx;
    ABC first{};
    ABC last{};
    // Only scalable faces have side bearings to tell.
    if (!text.empty() &&
        GetCharABCWidthsW(dc, text.front(), text.front(), &first) &&
        GetCharABCWidthsW(dc, text.back(), text.back(), &last))
      expected -= first.abcA + last.abcC;
    // Smoothed edges may add a pixel on either side.
    if (std::abs(right - left + 1 - expected) > 2 + expected / 50)
      drawn.asMeasured = false;
  }
  return drawn;
}

// How a font draws the captions, where it gives the height and the weight
// asked and draws them as it measures them, with strokes of that weight: a
// bold one heavier than the same face's regular. Empty where it does not.
std::optional<Drawn> drawnTrue(HDC dc, HFONT font, int pixelHeight, int weight,
                               const std::vector<Caption>& texts) {
  const MadeFont made = measure(dc, font);
  if (made.pixelHeight != pixelHeight || made.weight != weight) return {};
  const Drawn drawn = draw(dc, font, texts);
  if (!drawn.asMeasured) return {};
  if (weight >= FW_SEMIBOLD) {
    const ScopedFont regular = createFont(made.face, pixelHeight, FW_NORMAL);
    if (!regular ||
        static_cast<double>(drawn.coverage) <
            boldCoverage *
                static_cast<double>(draw(dc, regular.get(), texts).coverage))
      return {};
  }
  return drawn;
}

// The font's named face where it gives the font's height and weight and
// draws them (a bitmap face gives the nearest of its few sizes instead, and
// a face may name a weight it does not draw). Else, of the stand-ins that
// are there and do, one whose captions fit their controls, the nearest to
// the width the window was laid out for: the named face's at 96 dpi,
// scaled. Else the font mapper's sans-serif face.
ScopedFont makeFont(const Font& font, int dpi,
                    const std::vector<Caption>& texts, HDC dc) {
  const int pixelHeight = fontPixelHeight(font, dpi);
  const std::wstring face = wide(font.face);
  ScopedFont named = createFont(face.c_str(), pixelHeight, font.weight);
  // With nothing to measure on, the named face is the best guess.
  if (named && !dc) return named;
  if (named && drawnTrue(dc, named.get(), pixelHeight, font.weight, texts))
    return named;
  const ScopedFont designed = createFont(
      face.c_str(), fontPixelHeight(font, referenceDpi), font.weight);
  const double laidOut =
      designed ? static_cast<double>(draw(dc, designed.get(), texts).width) *
                     dpi / referenceDpi
               : 0;
  ScopedFont nearest;
  bool nearestFits = false;
  double nearestDistance = 0;
  for (const wchar_t* standInFace : scalableStandIns) {
    ScopedFont standIn = createFont(standInFace, pixelHeight, font.weight);
    // Asked for a face it lacks, the mapper gives another one.
    if (!standIn ||
        lstrcmpiW(measure(dc, standIn.get()).face, standInFace) != 0)
      continue;
    const std::optional<Drawn> drawn =
        drawnTrue(dc, standIn.get(), pixelHeight, font.weight, texts);
    if (!drawn) continue;
    // As far off as a factor, whichever way.
    const double width = static_cast<double>(drawn->width);
    const double distance = laidOut > 0 && width > 0
                                ? std::max(width / laidOut, laidOut / width)
                                : 1;
    if (!nearest || (drawn->fits && !nearestFits) ||
        (drawn->fits == nearestFits && distance < nearestDistance)) {
      nearest = std::move(standIn);
      nearestFits = drawn->fits;
      nearestDistance = distance;
    }
  }
  if (nearest) return nearest;
  return createFont(L"", pixelHeight, font.weight);
}

}  // namespace

Fonts::Fonts(const WindowDescription& window, int dpi) {
  // Only to measure the fonts made: no window's DC is needed for that.
  const ScopedMemoryDc measuring(CreateCompatibleDC(nullptr));
  // A button's frame and its focus rectangle take this on either side.
  const LONG buttonMargin = toPixels(45, dpi);
  for (const ControlDescription& control : window.controls) {
    const Font& font = fontOf(window, control);
    if (control.kind == ControlKind::image || find(font)) continue;
    std::vector<Caption> captions;
    for (const ControlDescription& other : window.controls) {
      if (other.kind == ControlKind::image ||
          !sameFont(fontOf(window, other), font) || other.caption.empty())
        continue;
      const LONG width = toPixels(other.rect, dpi).width;
      captions.push_back(
          {wide(shownText(other.caption)), other.kind == ControlKind::label
                                               ? width
                                               : width - 2 * buttonMargin});
    }
    fonts_.push_back({font, makeFont(font, dpi, captions, measuring.get())});
  }
}

HFONT Fonts::find(const Font& font) const {
  for (const Made& made : fonts_)
    if (sameFont(made.font, font)) return made.handle.get();
  return nullptr;
}

}  // namespace jadwal::platform::win32
