// Writes a window's page from its description, when the site is built: the
// markup (index.html) and the styles (jadwal.css). The browser shows the
// finished window from these alone; the runtime's script then attaches to
// what is there (runtime.cpp, dom.js). Run by the build under Node:
//   jadwal_page <site folder> <script file name>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/layout.h"
#include "window/project.h"

namespace jadwal::platform::web {

namespace {

// CSS pixels are the desktop's pixels at 96 dpi; the browser scales them
// for the screen.
constexpr int cssDpi = referenceDpi;

std::string utf8(std::u16string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size())
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::string escaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string html(std::u16string_view text) { return escaped(utf8(text)); }

// SHA-256, for the policy's hash of the page's one inline script.
std::array<std::uint8_t, 32> sha256(std::string_view text) {
  static constexpr std::uint32_t k[64] = {
      0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1,
      0x923f82a4, 0xab1c5ed5, 0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3,
      0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174, 0xe49b69c1, 0xefbe4786,
      0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
      0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147,
      0x06ca6351, 0x14292967, 0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13,
      0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85, 0xa2bfe8a1, 0xa81a664b,
      0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
      0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a,
      0x5b9cca4f, 0x682e6ff3, 0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208,
      0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};
  std::uint32_t h[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                        0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
  std::string data(text);
  const std::uint64_t bits = static_cast<std::uint64_t>(text.size()) * 8;
  data += static_cast<char>(0x80);
  while (data.size() % 64 != 56) data += '\0';
  for (int shift = 56; shift >= 0; shift -= 8)
    data += static_cast<char>((bits >> shift) & 0xFF);
  const auto rotr = [](std::uint32_t x, int n) {
    return (x >> n) | (x << (32 - n));
  };
  for (std::size_t block = 0; block < data.size(); block += 64) {
    std::uint32_t w[64];
    for (int i = 0; i < 16; ++i) {
      w[i] = 0;
      for (int j = 0; j < 4; ++j)
        w[i] = (w[i] << 8) | static_cast<std::uint8_t>(data[block + 4 * i + j]);
    }
    for (int i = 16; i < 64; ++i) {
      const std::uint32_t s0 =
          rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
      const std::uint32_t s1 =
          rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
      w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    std::uint32_t v[8];
    for (int i = 0; i < 8; ++i) v[i] = h[i];
    for (int i = 0; i < 64; ++i) {
      const std::uint32_t s1 = rotr(v[4], 6) ^ rotr(v[4], 11) ^ rotr(v[4], 25);
      const std::uint32_t ch = (v[4] & v[5]) ^ (~v[4] & v[6]);
      const std::uint32_t t1 = v[7] + s1 + ch + k[i] + w[i];
      const std::uint32_t s0 = rotr(v[0], 2) ^ rotr(v[0], 13) ^ rotr(v[0], 22);
      const std::uint32_t maj = (v[0] & v[1]) ^ (v[0] & v[2]) ^ (v[1] & v[2]);
      for (int j = 7; j > 0; --j) v[j] = v[j - 1];
      v[4] += t1;
      v[0] = t1 + s0 + maj;
    }
    for (int i = 0; i < 8; ++i) h[i] += v[i];
  }
  std::array<std::uint8_t, 32> digest{};
  for (int i = 0; i < 32; ++i)
    digest[i] = static_cast<std::uint8_t>(h[i / 4] >> (24 - 8 * (i % 4)));
  return digest;
}

std::string base64(const std::array<std::uint8_t, 32>& bytes) {
  static constexpr char digits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::uint32_t n = (bytes[i] << 16) |
                            (i + 1 < bytes.size() ? bytes[i + 1] << 8 : 0) |
                            (i + 2 < bytes.size() ? bytes[i + 2] : 0);
    out += digits[(n >> 18) & 63];
    out += digits[(n >> 12) & 63];
    out += i + 1 < bytes.size() ? digits[(n >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? digits[n & 63] : '=';
  }
  return out;
}

// In the page itself, so that it runs before the page paints: the presses
// made before the program is there, kept for it (dom.js takes them once the
// runtime has attached to the page, and answers each in turn). What the
// browser itself would do with them is stopped here, as the script does once
// it is there; so is the click that Enter or Space would make on a button,
// the key itself being kept.
//
// It also watches the start: when the program's script or wasm does not
// arrive, is refused or fails, or the program is not there after a minute
// (longer than the slowest link takes to bring the site), the window is made
// inert and dimmed and the page says so; the program taking the kept presses
// takes back a notice that only the time put up.
constexpr std::string_view earlyScript =
    "(function () {\n"
    "  var kept = [];\n"
    "  var kinds = ['mousedown', 'click', 'keydown'];\n"
    "  var root = document.documentElement;\n"
    "  function keep(event) {\n"
    "    if (event.type === 'mousedown') {\n"
    "      if (!event.target.closest('button, input, dialog'))\n"
    "        event.preventDefault();\n"
    "      return;\n"
    "    }\n"
    "    var key = event.key, plain = !event.ctrlKey && !event.metaKey;\n"
    "    if (event.type === 'keydown' &&\n"
    "        ((key === 'Enter' || key === ' ') &&\n"
    "             (event.repeat || event.target.tagName === 'BUTTON') ||\n"
    "         plain && key === 'Tab' && !event.altKey ||\n"
    "         plain && event.altKey && /^[a-z]$/i.test(key)))\n"
    "      event.preventDefault();\n"
    "    kept.push([event, document.activeElement]);\n"
    "  }\n"
    "  function listen(on) {\n"
    "    kinds.forEach(function (kind) {\n"
    "      if (on) document.addEventListener(kind, keep, true);\n"
    "      else document.removeEventListener(kind, keep, true);\n"
    "    });\n"
    "  }\n"
    "  function show(failed) {\n"
    "    var notice = document.getElementById('trouble');\n"
    "    root.classList.toggle('failed', failed);\n"
    "    if (notice) notice.hidden = !failed;\n"
    "    for (var element of document.body ? document.body.children : [])\n"
    "      if (element !== notice) element.inert = failed;\n"
    "  }\n"
    "  function fail() {\n"
    "    if (root.classList.contains('ready') ||\n"
    "        root.classList.contains('failed')) return;\n"
    "    listen(false);\n"
    "    kept = [];\n"
    "    if (document.body) show(true);\n"
    "    else document.addEventListener('DOMContentLoaded', fail);\n"
    "  }\n"
    "  // A script or a page error; a picture that fails is no failure.\n"
    "  addEventListener('error', function (event) {\n"
    "    if (!(event.target instanceof Element) ||\n"
    "        event.target.tagName === 'SCRIPT') fail();\n"
    "  }, true);\n"
    "  addEventListener('unhandledrejection', fail);\n"
    "  var late = setTimeout(fail, 60000);\n"
    "  listen(true);\n"
    "  window.jadwalEarly = function () {\n"
    "    clearTimeout(late);\n"
    "    listen(false);\n"
    "    if (root.classList.contains('failed')) show(false);\n"
    "    return kept;\n"
    "  };\n"
    "})();\n";

// What the page says when the program cannot run: with scripts on, when it
// did not arrive or failed (shown by the script above); with scripts off, in
// place of it, where the focus starts. In the page's language, and in
// English.
constexpr std::string_view troubleNotice =
    "<div id=\"trouble\" class=\"trouble\" role=\"alert\" hidden>\n"
    "<p><strong>Jadwal tidak dapat dimulai.</strong> Muat ulang halaman ini. "
    "Jika tetap gagal, buka halaman ini di peramban lain yang menjalankan "
    "JavaScript.</p>\n"
    "<p lang=\"en\"><strong>The timetable could not start.</strong> Reload "
    "the page. If it still fails, open it in another browser with JavaScript "
    "on.</p>\n"
    "</div>\n"
    "<noscript><div class=\"trouble\" role=\"alert\" tabindex=\"-1\" "
    "autofocus>\n"
    "<p><strong>Jadwal tidak dapat dimulai: JavaScript tidak aktif.</strong> "
    "Aktifkan JavaScript untuk halaman ini di pengaturan peramban, lalu muat "
    "ulang halaman.</p>\n"
    "<p lang=\"en\"><strong>The timetable could not start: JavaScript is "
    "off.</strong> Turn JavaScript on for this page in the browser's "
    "settings, then reload the page.</p>\n"
    "</div></noscript>\n";

// A caption as shown, its access letter underlined as the desktop shows it.
std::string captionMarkup(std::u16string_view caption) {
  std::string out;
  bool marked = false;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == u'&' && i + 1 < caption.size()) {
      ++i;
      if (caption[i] != u'&' && !marked) {
        marked = true;
        out += "<u>" + html(caption.substr(i, 1)) + "</u>";
        continue;
      }
    }
    out += html(caption.substr(i, 1));
  }
  return out;
}

std::string px(int pixels) { return std::to_string(pixels) + "px"; }

std::string rgb(Colour colour) {
  return "rgb(" + std::to_string(redOf(colour)) + ", " +
         std::to_string(greenOf(colour)) + ", " +
         std::to_string(blueOf(colour)) + ")";
}

// "MS Sans Serif" is not in browsers on Linux; Liberation Sans is the
// nearest face Debian has, DejaVu Sans the desktop's own.
std::string fontFamily(const Font& font) {
  return "\"" + utf8(font.face) +
         "\", \"Liberation Sans\", \"DejaVu Sans\", sans-serif";
}

std::string_view pictureFile(Picture picture) {
  switch (picture) {
    case Picture::background:
      return "background.jpg";
    case Picture::none:
      break;
  }
  return {};
}

// The window's heading: the label in the largest type. The others are
// plain paragraphs.
const ControlDescription* heading(const WindowDescription& window) {
  const ControlDescription* found = nullptr;
  for (const ControlDescription& control : window.controls)
    if (control.kind == ControlKind::label &&
        (!found || fontOf(window, control).centipoints >
                       fontOf(window, *found).centipoints))
      found = &control;
  return found;
}

std::string accessibility(const ControlDescription& control) {
  std::string out;
  if (const char16_t letter = accessLetter(control.caption))
    out += " aria-keyshortcuts=\"Alt+" + html({&letter, 1}) + "\"";
  if (!control.accessibleName.empty())
    out += " aria-label=\"" + html(control.accessibleName) + "\"";
  if (!control.accessibleDescription.empty())
    out += " aria-description=\"" + html(control.accessibleDescription) + "\"";
  return out;
}

std::string markup(const WindowDescription& window, std::string_view script) {
  // The program's wasm, beside its script.
  const std::string wasm =
      std::string(script.substr(0, script.rfind('.'))) + ".wasm";
  const auto cycle = tabCycle(window);
  const ControlDescription* first = cycle.empty() ? nullptr : cycle.front();
  const ControlDescription* title = heading(window);
  std::string controls;
  std::string news;
  for (const ControlDescription& control : window.controls) {
    const std::string id = escaped(control.name);
    // The first of the tab cycle has the focus from the start.
    const std::string focus = &control == first ? " autofocus" : "";
    switch (control.kind) {
      case ControlKind::image:
        break;  // the page's background (styles)
      case ControlKind::label: {
        const char* tag = &control == title ? "h1" : "p";
        controls += std::string("<") + tag + " id=\"" + id + "\"" +
                    accessibility(control) + ">" +
                    html(shownText(control.caption)) + "</" + tag + ">\n";
        break;
      }
      case ControlKind::commandButton:
        controls += "<button id=\"" + id + "\" type=\"button\"" + focus +
                    accessibility(control) + ">" +
                    captionMarkup(control.caption) + "</button>\n";
        break;
      case ControlKind::textBox:
        // No length limit; the browser's own helpers stay out of it.
        controls += "<input id=\"" + id + "\" type=\"text\" value=\"" +
                    html(control.caption) + "\"" + focus +
                    accessibility(control) +
                    " autocomplete=\"off\" spellcheck=\"false\">\n";
        // Each new text told once to a screen reader.
        news += "<div id=\"" + id +
                "-news\" class=\"news\" role=\"status\">"
                "</div>\n";
        break;
    }
  }
  return "<!DOCTYPE html>\n"
         "<html lang=\"id\">\n"
         "<head>\n"
         "<meta charset=\"utf-8\">\n"
         // Only the site's own files and the one script in the page; the
         // wasm is compiled from its bytes.
         "<meta http-equiv=\"Content-Security-Policy\" content=\""
         "default-src 'none'; script-src 'self' 'sha256-" +
         base64(sha256(earlyScript)) +
         "' 'wasm-unsafe-eval'; "
         "connect-src 'self'; img-src 'self'; style-src 'self'; "
         "manifest-src 'self'; worker-src 'self'; base-uri 'none'; "
         "form-action 'none'\">\n"
         "<meta name=\"referrer\" content=\"no-referrer\">\n"
         "<meta name=\"viewport\" content=\"width=device-width, "
         "initial-scale=1\">\n"
         "<title>" +
         html(window.caption) +
         "</title>\n"
         "<link rel=\"icon\" href=\"jadwal-16.png\" sizes=\"16x16\">\n"
         "<link rel=\"icon\" href=\"jadwal-32.png\" sizes=\"32x32\">\n"
         "<link rel=\"icon\" href=\"jadwal-64.png\" sizes=\"64x64\">\n"
         "<link rel=\"manifest\" href=\"jadwal.webmanifest\">\n"
         // Before the stylesheet, which it would wait for.
         "<script>" +
         std::string(earlyScript) + "</script>\n" +
         "<link rel=\"stylesheet\" href=\"jadwal.css\">\n"
         // The wasm asked for with the script, not once the script has run;
         // the script's own fetch of it (credentials same-origin, CORS)
         // takes this response.
         "<link rel=\"preload\" href=\"" +
         escaped(wasm) +
         "\" as=\"fetch\" crossorigin>\n"
         "<script src=\"" +
         escaped(script) +
         "\" defer></script>\n"
         "</head>\n"
         "<body>\n" +
         std::string(troubleNotice) + "<div id=\"" + escaped(window.name) +
         "\">\n" + controls + "</div>\n" + news +
         // The message box, filled in each time it is asked.
         "<dialog id=\"box\" role=\"alertdialog\" "
         "aria-labelledby=\"box-title\" aria-describedby=\"box-text\">\n"
         "<h2 id=\"box-title\"></h2>\n"
         "<div class=\"box-body\"><span id=\"box-icon\"></span>"
         "<p id=\"box-text\"></p></div>\n"
         "<div class=\"box-buttons\"><button id=\"box-ok\" type=\"button\">"
         "OK</button><button id=\"box-cancel\" type=\"button\">Cancel</button>"
         "</div>\n"
         "</dialog>\n"
         "</body>\n"
         "</html>\n";
}

std::string rule(std::string_view selector, std::string_view declarations) {
  return std::string(selector) + " { " + std::string(declarations) + " }\n";
}

// A length in the root's font size, so that the page's text follows the
// size a user gives the browser's text (16 pixels unless changed).
std::string rem(int pixels) {
  std::string out = std::to_string(pixels / 16);
  if (int rest = pixels % 16 * 625; rest) {  // sixteenths: 0.0625 each
    std::string digits = std::to_string(rest);
    digits.insert(0, 4 - digits.size(), '0');
    while (digits.back() == '0') digits.pop_back();
    out += "." + digits;
  }
  return out + "rem";
}

// The same in em: in a media query, the browser's text size.
std::string em(int pixels) {
  const std::string length = rem(pixels);
  return length.substr(0, length.size() - 3) + "em";
}

std::string fontDeclarations(const Font& font) {
  return "font-family: " + fontFamily(font) +
         "; font-size: " + rem(fontPixelHeight(font, cssDpi)) +
         "; font-weight: " + std::to_string(font.weight) + ";";
}

using Places = std::function<TwipRect(const ControlDescription&)>;

// The grid's tracks along one axis, between each pair of neighbouring
// edges: each as wide as in the arrangement at least, and where a control's
// text needs more (a larger text than the window was drawn for), as much as
// its longest word across and its wrapped lines down. Where two controls
// overlap (a strip along their common edge), the tracks across the strip
// stay as drawn, so that growing never widens the overlap.
std::string tracks(const std::vector<int>& edges,
                   const std::vector<PixelRect>& boxes, bool across) {
  std::vector<std::pair<int, int>> strips;
  for (std::size_t a = 0; a < boxes.size(); ++a)
    for (std::size_t b = a + 1; b < boxes.size(); ++b) {
      const PixelRect& p = boxes[a];
      const PixelRect& q = boxes[b];
      const int left = std::max(p.left, q.left);
      const int right = std::min(p.left + p.width, q.left + q.width);
      const int top = std::max(p.top, q.top);
      const int bottom = std::min(p.top + p.height, q.top + q.height);
      if (left >= right || top >= bottom) continue;
      if ((right - left <= bottom - top) == across)
        strips.push_back(across ? std::pair{left, right}
                                : std::pair{top, bottom});
    }
  std::string out;
  for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
    const int from = edges[i];
    const int to = edges[i + 1];
    bool fixed = false;
    for (const auto& [start, end] : strips)
      fixed = fixed || (start <= from && to <= end);
    out += (out.empty() ? "" : " ") +
           (fixed ? px(to - from)
                  : "minmax(" + px(to - from) + ", " +
                        (across ? "min-content" : "max-content") + ")");
  }
  return out;
}

// The grid line of an edge (lines count from 1).
int line(const std::vector<int>& edges, int edge) {
  return static_cast<int>(std::lower_bound(edges.begin(), edges.end(), edge) -
                          edges.begin()) +
         1;
}

// Where the window's controls are, in one arrangement: the client area's
// size, each control's box, and the pictures. The controls lie on a grid
// whose lines are their edges, so that at the text size the window was
// drawn for each is exactly where the arrangement puts it, and a control
// whose text outgrows it grows with it, moving its neighbours rather than
// covering them.
std::string placing(const WindowDescription& window, Twips clientWidth,
                    Twips clientHeight, const Places& placeOf) {
  // Pictures are painted by the window beneath every control, at their
  // natural size, as the desktop backends do: the page's background, which
  // also fills the window beyond them.
  std::string images;
  std::string positions;
  for (auto control = window.controls.rbegin();
       control != window.controls.rend(); ++control) {
    if (control->kind != ControlKind::image) continue;
    const PixelRect at = toPixels(placeOf(*control), cssDpi);
    const char* comma = images.empty() ? "" : ", ";
    images +=
        comma + ("url(\"" + std::string(pictureFile(control->picture)) + "\")");
    positions += comma + px(at.left) + " " + px(at.top);
  }
  std::vector<PixelRect> boxes;
  std::vector<int> xs = {0, toPixels(clientWidth, cssDpi)};
  std::vector<int> ys = {0, toPixels(clientHeight, cssDpi)};
  for (const ControlDescription& control : window.controls) {
    if (control.kind == ControlKind::image) continue;
    const PixelRect at = toPixels(placeOf(control), cssDpi);
    boxes.push_back(at);
    xs.insert(xs.end(), {at.left, at.left + at.width});
    ys.insert(ys.end(), {at.top, at.top + at.height});
  }
  for (auto* edges : {&xs, &ys}) {
    std::sort(edges->begin(), edges->end());
    edges->erase(std::unique(edges->begin(), edges->end()), edges->end());
  }
  std::string css =
      rule("#" + std::string(window.name),
           "display: grid; width: max-content; grid-template-columns: " +
               tracks(xs, boxes, true) +
               "; grid-template-rows: " + tracks(ys, boxes, false) + ";");
  if (!images.empty())
    css += rule("body", "background-image: " + images +
                            "; background-repeat: no-repeat; "
                            "background-position: " +
                            positions + ";");
  for (const ControlDescription& control : window.controls) {
    if (control.kind == ControlKind::image) continue;
    const PixelRect at = toPixels(placeOf(control), cssDpi);
    std::string declarations =
        "grid-column: " + std::to_string(line(xs, at.left)) + " / " +
        std::to_string(line(xs, at.left + at.width)) +
        "; grid-row: " + std::to_string(line(ys, at.top)) + " / " +
        std::to_string(line(ys, at.top + at.height)) + ";";
    if (control.kind == ControlKind::textBox) {
      // One line of text at the top of the box, as Windows draws an edit:
      // the line 4 pixels taller than the text, beneath it what is left of
      // the box (borders and padding take 3 pixels).
      declarations +=
          " line-height: calc(1em + 4px); padding: 1px 2px "
          "max(0px, calc(" +
          px(at.height - 3 - 4) + " - 1em));";
    }
    css += rule("#" + std::string(control.name), declarations);
  }
  return css;
}

std::string styles(const WindowDescription& window) {
  const Places described = [&](const ControlDescription& control) {
    return control.rect;
  };
  std::string css =
      rule("body", "margin: 0; background-color: " + rgb(window.background) +
                       "; " + fontDeclarations(window.font)) +
      rule("#" + std::string(window.name) + " > *",
           "box-sizing: border-box; min-width: 0; min-height: 0; "
           "margin: 0; padding: 0; font: inherit; color: rgb(0, 0, 0); "
           "place-self: stretch;") +
      // Labels: transparent, wrapped, drawn from the top.
      rule("h1, p", "overflow: hidden;") +
      // A caption clear of the focus ring when its button has grown
      // around it.
      rule("#" + std::string(window.name) + " > button", "padding: 0 3px;") +
      // Buttons and the edit as the desktop draws them.
      rule("button",
           "background: rgb(240, 240, 240); border: 1px solid "
           "rgb(173, 173, 173); border-radius: 0; text-align: center;") +
      rule("button:hover",
           "background: rgb(229, 241, 251); border-color: "
           "rgb(0, 120, 215);") +
      rule("button:active",
           "background: rgb(204, 228, 247); border-color: "
           "rgb(0, 84, 153);") +
      // The focus: a ring of 2 pixels inside the control, on its own
      // face, where it contrasts whatever lies behind the window; in
      // forced colours in the system's colour for it.
      rule("button:focus-visible, button:focus",
           "outline: 2px solid rgb(0, 0, 0); outline-offset: -4px;") +
      rule("input",
           "background: rgb(255, 255, 255); border: 1px solid "
           "rgb(122, 122, 122); outline: none; contain: inline-size;") +
      rule("input:focus",
           "border-color: rgb(0, 120, 215); outline: 2px solid "
           "rgb(0, 95, 184); outline-offset: -3px;") +
      "@media (forced-colors: active) {\n" +
      rule("button:focus-visible, button:focus, input:focus",
           "outline-color: Highlight;") +
      "}\n" + rule("u", "text-decoration-thickness: 1px;") +
      // The live region: read, not seen.
      rule(".news",
           "position: absolute; left: 0; top: 0; width: 1px; height: 1px; "
           "overflow: hidden; "
           "clip-path: inset(50%); white-space: pre;");
  for (const ControlDescription& control : window.controls) {
    if (control.kind == ControlKind::image) continue;
    std::string declarations;
    if (control.font) declarations += " " + fontDeclarations(*control.font);
    if (control.textColour)
      declarations += " color: " + rgb(*control.textColour) + ";";
    if (control.alignment == Alignment::centre)
      declarations += " text-align: center;";
    if (!declarations.empty())
      css += rule("#" + std::string(control.name), declarations.substr(1));
  }
  css += placing(window, window.clientWidth, window.clientHeight, described);
  // Where the window does not fit across the screen, the next narrower
  // arrangement. In em, the browser's text size: where a user has made the
  // text larger, a narrower arrangement is taken sooner.
  Twips wider = window.clientWidth;
  for (const Arrangement* narrow = window.narrow; narrow;
       narrow = narrow->narrower) {
    const Places placed = [&](const ControlDescription& control) {
      for (const ControlPlace& place : narrow->places)
        if (place.name == control.name) return place.rect;
      return control.rect;
    };
    css += "@media (max-width: " + em(toPixels(wider, cssDpi) - 1) + ") {\n" +
           placing(window, narrow->clientWidth, narrow->clientHeight, placed) +
           "}\n";
    wider = narrow->clientWidth;
  }
  // The message box, over the window; what is behind it stays visible.
  css += rule("#box",
              "padding: 0; border: 1px solid rgb(107, 107, 107); "
              "background: rgb(240, 240, 240); color: rgb(0, 0, 0); "
              "font: 400 " +
                  rem(12) +
                  " \"Liberation Sans\", \"DejaVu Sans\", "
                  "sans-serif; min-width: 240px; box-shadow: 0 4px 12px "
                  "rgba(0, 0, 0, 0.35);") +
         rule("#box::backdrop", "background: transparent;") +
         rule("#box-title",
              "margin: 0; padding: 5px 8px; font: inherit; "
              "background: rgb(255, 255, 255); border-bottom: 1px solid "
              "rgb(218, 218, 218);") +
         rule(".box-body",
              "display: flex; align-items: center; gap: 12px; "
              "padding: 18px 18px 14px; background: rgb(255, 255, 255);") +
         rule("#box-icon", "flex: none; width: 32px; height: 32px;") +
         rule("#box[data-icon=question] #box-icon",
              "background: url(\"question.svg\") center / contain "
              "no-repeat;") +
         rule("#box[data-icon=error] #box-icon",
              "background: url(\"error.svg\") center / contain no-repeat;") +
         rule("#box-text", "margin: 0; white-space: break-spaces;") +
         rule(".box-buttons",
              "display: flex; justify-content: flex-end; gap: 8px; "
              "padding: 10px 12px;") +
         rule(".box-buttons button",
              "min-width: 75px; min-height: 23px; padding: 0 6px; "
              "font: inherit; color: rgb(0, 0, 0);") +
         rule("[hidden]", "display: none;");
  // The program cannot run: the window dimmed, the notice over it.
  css += rule(".trouble",
              "position: absolute; z-index: 1; left: 8px; top: 8px; "
              "box-sizing: border-box; width: min(26rem, calc(100% - 16px)); "
              "padding: 0 0.75rem; background: rgb(255, 255, 255); "
              "color: rgb(0, 0, 0); border: 2px solid rgb(192, 0, 0); "
              "font: 400 1rem/1.35 \"Liberation Sans\", \"DejaVu Sans\", "
              "sans-serif;") +
         rule(".trouble p", "margin: 0.6em 0;") +
         rule(".failed #" + std::string(window.name), "opacity: 0.4;") +
         "@media (scripting: none) {\n" +
         rule("#" + std::string(window.name), "opacity: 0.4;") + "}\n";
  return css;
}

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

bool write(const std::string& path, const std::string& text) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) return false;
  const bool written =
      std::fwrite(text.data(), 1, text.size(), file.get()) == text.size();
  // Closed here, to see that the last bytes were written.
  return std::fclose(file.release()) == 0 && written;
}

}  // namespace

}  // namespace jadwal::platform::web

int main(int argc, char** argv) {
  using namespace jadwal::platform::web;
  if (argc != 3) {
    std::fprintf(stderr, "usage: jadwal_page SITE-FOLDER SCRIPT\n");
    return 2;
  }
  const auto& window = jadwal::window::project.startupForm;
  const std::string folder = argv[1];
  if (!write(folder + "/index.html", markup(window, argv[2])) ||
      !write(folder + "/jadwal.css", styles(window))) {
    std::fprintf(stderr, "jadwal_page: cannot write into %s\n", argv[1]);
    return 1;
  }
  return 0;
}
