#include "platform/web/page.h"

#include <emscripten.h>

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

// The SHA-256 of a text, in base64 as a policy names it: Node's own.
// clang-format off
EM_JS(void, jadwal_sha256_base64, (const char* text, int length, char* out), {
  var digest = require('crypto').createHash('sha256')
                   .update(HEAPU8.subarray(text, text + length)).digest('base64');
  stringToUTF8(digest, out, 64);
});
// clang-format on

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

std::string sha256Base64(std::string_view text) {
  std::array<char, 64> digest{};
  jadwal_sha256_base64(text.data(), static_cast<int>(text.size()),
                       digest.data());
  return digest.data();
}

// The policy's source for an inline script or style element's text.
std::string hashSource(std::string_view text) {
  return "'sha256-" + sha256Base64(text) + "'";
}

std::string base64(std::string_view bytes) {
  static constexpr char digits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const auto at = [&](std::size_t j) -> std::uint32_t {
      return j < bytes.size() ? static_cast<std::uint8_t>(bytes[j]) : 0;
    };
    const std::uint32_t n = (at(i) << 16) | (at(i + 1) << 8) | at(i + 2);
    out += digits[(n >> 18) & 63];
    out += digits[(n >> 12) & 63];
    out += i + 1 < bytes.size() ? digits[(n >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? digits[n & 63] : '=';
  }
  return out;
}

// The program's wasm travels in the page as base64, in a data block the
// browser does not run; the program's script gets its bytes from there
// (Emscripten's Module.wasmBinary) and compiles them off the page's thread.
// The script runs once the window has painted: a frame, then a task after
// it (or a timer, in a tab that paints no frames), so that the page's first
// paint does not wait for it.
constexpr std::string_view wasmBlock = "jadwal-wasm";
constexpr std::string_view programStart =
    // Seen by early.js once the page is in: the program came with it.
    "window.jadwalProgram = true;\n"
    "(function () {\n"
    "var started = false;\n"
    "function program() {\n"
    "if (started) return;\n"
    "started = true;\n"
    "var Module = {wasmBinary: (function () {\n"
    "  var text = document.getElementById('jadwal-wasm').textContent;\n"
    // The browser's own decoder where it has one: no copy as a string, no
    // loop in script.
    "  if (Uint8Array.fromBase64) return Uint8Array.fromBase64(text);\n"
    "  text = atob(text);\n"
    "  var bytes = new Uint8Array(text.length);\n"
    "  for (var i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);\n"
    "  return bytes;\n"
    "})()};\n";
constexpr std::string_view programEnd =
    "\n}\n"
    "requestAnimationFrame(function () { setTimeout(program); });\n"
    "setTimeout(program, 200);\n"
    "})();\n";

// What the page says when the program cannot run: with scripts on, when it
// did not arrive or failed (shown by early.js); with scripts off, in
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

// earlyScript: the page's first inline script (early.js); program: the
// runtime's script as Emscripten writes it; wasm: its bytes.
std::string markup(const WindowDescription& window, std::string_view css,
                   std::string_view earlyScript, std::string_view program,
                   std::string_view wasm) {
  const std::string script = std::string(programStart) + std::string(program) +
                             std::string(programEnd);
  const auto cycle = tabCycle(window);
  const ControlDescription* first = cycle.empty() ? nullptr : cycle.front();
  const ControlDescription* title = heading(window);
  std::string controls;
  std::string news;
  // The window is named by its labels, as the desktop describes its frame
  // by them.
  std::string labels;
  for (const ControlDescription& control : window.controls) {
    const std::string id = escaped(control.name);
    // The first of the tab cycle has the focus from the start.
    const std::string focus = &control == first ? " autofocus" : "";
    switch (control.kind) {
      case ControlKind::image:
        break;  // the page's background (styles)
      case ControlKind::label: {
        labels += (labels.empty() ? "" : " ") + id;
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
        // No length limit; the browser's own helpers stay out of it. In a
        // cell of its own, which takes its place on the grid: a new text
        // then lays out the box alone, not the whole window.
        controls += "<div id=\"" + id + "-cell\" class=\"cell\"><input id=\"" +
                    id + "\" type=\"text\" value=\"" + html(control.caption) +
                    "\"" + focus + accessibility(control) +
                    " autocomplete=\"off\" spellcheck=\"false\"></div>\n";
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
         // Only the site's own pictures, manifest and worker, and the
         // scripts and styles in the page by their hashes; the wasm is
         // compiled from its bytes.
         "<meta http-equiv=\"Content-Security-Policy\" content=\""
         "default-src 'none'; script-src " +
         hashSource(earlyScript) + " " + hashSource(script) +
         " 'wasm-unsafe-eval'; img-src 'self'; style-src " + hashSource(css) +
         "; "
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
         "<script>" +
         std::string(earlyScript) + "</script>\n" + "<style>" +
         std::string(css) +
         "</style>\n"
         // The window painted whole, once its markup is in (the message
         // box comes last), not control by control as a slow link brings
         // it.
         "<link rel=\"expect\" href=\"#box\" blocking=\"render\">\n"
         "</head>\n"
         // An application: it takes its keys itself (its own Tab cycle and
         // access keys), and a screen reader passes them on to it.
         "<body role=\"application\">\n" +
         std::string(troubleNotice) +
         // The window's controls as one toolbar named by its labels: a
         // reader then speaks the labels and the focused button as the page
         // opens, and leaves the rest to be found by Tab, as on the desktop
         // (Orca reads a whole page from the focus otherwise).
         "<div id=\"" + escaped(window.name) +
         "\" role=\"toolbar\" aria-labelledby=\"" + labels + "\">\n" +
         controls + "</div>\n" + news +
         // The message box, filled in each time it is asked: a modal alert
         // dialog named by its title and described by its text. It is told
         // once, as the focus comes into it: inside an application of its
         // own, whose news is off, Chromium's rebuilding of the alert as it
         // opens is news to no one (Orca would read the alert anew each
         // time). The title shows as the box's caption and is its name, not
         // text of its own.
         "<dialog id=\"box\" role=\"application\" aria-live=\"off\">"
         "<div role=\"alertdialog\" aria-modal=\"true\" "
         "aria-labelledby=\"box-title\" aria-describedby=\"box-text\">\n"
         "<div id=\"box-title\" aria-hidden=\"true\"></div>\n"
         "<div class=\"box-body\"><span id=\"box-icon\"></span>"
         "<p id=\"box-text\"></p></div>\n"
         "<div class=\"box-buttons\"><button id=\"box-ok\" type=\"button\">"
         "OK</button><button id=\"box-cancel\" type=\"button\">Cancel</button>"
         "</div>\n"
         "</div></dialog>\n"
         // The program last: the window above paints before it has
         // arrived, and the presses made meanwhile are kept (early.js).
         "<script type=\"application/octet-stream\" id=\"" +
         std::string(wasmBlock) + "\">" + base64(wasm) +
         "</script>\n"
         "<script>" +
         script +
         "</script>\n"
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
    const std::string cell =
        "grid-column: " + std::to_string(line(xs, at.left)) + " / " +
        std::to_string(line(xs, at.left + at.width)) +
        "; grid-row: " + std::to_string(line(ys, at.top)) + " / " +
        std::to_string(line(ys, at.top + at.height)) + ";";
    if (control.kind != ControlKind::textBox) {
      css += rule("#" + std::string(control.name), cell);
      continue;
    }
    // One line of text at the top of the box, as Windows draws an edit:
    // the line 4 pixels taller than the text, beneath it what is left of
    // the box (borders and padding take 3 pixels). The box's size does not
    // follow its text, so its cell says how tall that line makes it.
    const std::string below = px(at.height - 3 - 4);
    css += rule("#" + std::string(control.name) + "-cell",
                cell + " min-height: max(" + px(at.height) +
                    ", calc(1em + 7px));") +
           rule("#" + std::string(control.name),
                "line-height: calc(1em + 4px); padding: 1px 2px "
                "max(0px, calc(" +
                    below + " - 1em));");
  }
  return css;
}

std::string styles(const WindowDescription& window) {
  const std::string form = "#" + std::string(window.name);
  const Places described = [&](const ControlDescription& control) {
    return control.rect;
  };
  std::string css =
      rule("body", "margin: 0; background-color: " + rgb(window.background) +
                       "; " + fontDeclarations(window.font)) +
      rule(form + " > *, .cell > input",
           "box-sizing: border-box; min-width: 0; min-height: 0; "
           "margin: 0; padding: 0; font: inherit; color: rgb(0, 0, 0); "
           "place-self: stretch;") +
      // Labels: transparent, wrapped, drawn from the top.
      rule(form + " > h1, " + form + " > p", "overflow: hidden;") +
      // A caption clear of the focus ring when its button has grown
      // around it.
      rule(form + " > button", "padding: 0 3px;") +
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
           "rgb(122, 122, 122); outline: none;") +
      // The box fills its cell, and its text changes nothing outside it.
      rule(".cell", "position: relative;") +
      rule(".cell > input",
           "position: absolute; inset: 0; width: 100%; height: 100%; "
           "contain: strict;") +
      rule("input:focus",
           "border-color: rgb(0, 120, 215); outline: 2px solid "
           "rgb(0, 95, 184); outline-offset: -3px;") +
      "@media (forced-colors: active) {\n" +
      rule("button:focus-visible, button:focus, input:focus",
           "outline-color: Highlight;") +
      "}\n" + rule("u", "text-decoration-thickness: 1px;") +
      // The live region: read, not seen. It clips, and its paragraphs do
      // not: a clip of their own, new with every put, would have the browser
      // lay out the page's layers anew each time.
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
    // A box's cell has its font too: its height follows the box's text.
    const std::string selector =
        "#" + std::string(control.name) +
        (control.kind == ControlKind::textBox
             ? ", #" + std::string(control.name) + "-cell"
             : "");
    if (!declarations.empty()) css += rule(selector, declarations.substr(1));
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
         rule(".failed " + form, "opacity: 0.4;") +
         "@media (scripting: none) {\n" + rule(form, "opacity: 0.4;") + "}\n";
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

// A script as the page carries it: without its comment lines, which the
// page would only send.
bool read(const std::string& path, std::string& text) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) return false;
  char buffer[1 << 14];
  for (std::size_t got;
       (got = std::fread(buffer, 1, sizeof buffer, file.get()));)
    text.append(buffer, got);
  return !std::ferror(file.get());
}

bool readScript(const std::string& path, std::string& script) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) return false;
  std::string text;
  char buffer[4096];
  for (std::size_t got;
       (got = std::fread(buffer, 1, sizeof buffer, file.get()));)
    text.append(buffer, got);
  if (std::ferror(file.get())) return false;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    end = end == std::string::npos ? text.size() : end + 1;
    const std::string_view line = std::string_view(text).substr(at, end - at);
    const std::size_t first = line.find_first_not_of(' ');
    if (first == std::string_view::npos || line.substr(first, 2) != "//")
      script += line;
    at = end;
  }
  return true;
}

}  // namespace

int writePage(const WindowDescription& window, int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr,
                 "usage: jadwal_page SITE-FOLDER EARLY-SCRIPT SCRIPT "
                 "WASM\n");
    return 2;
  }
  std::string early;
  std::string program;
  std::string wasm;
  if (!readScript(argv[2], early) || !read(argv[3], program) ||
      !read(argv[4], wasm)) {
    std::fprintf(stderr, "jadwal_page: cannot read %s, %s or %s\n", argv[2],
                 argv[3], argv[4]);
    return 1;
  }
  // The script goes into the page as it is: it must not end its element.
  if (program.find("</script") != std::string::npos) {
    std::fprintf(stderr, "jadwal_page: %s holds </script\n", argv[3]);
    return 1;
  }
  const std::string folder = argv[1];
  if (!write(folder + "/index.html",
             markup(window, styles(window), early, program, wasm))) {
    std::fprintf(stderr, "jadwal_page: cannot write into %s\n", argv[1]);
    return 1;
  }
  return 0;
}

}  // namespace jadwal::platform::web
