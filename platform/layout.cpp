/*
 * Works out the text a window shows and the order its focus moves in, both from the description
 * alone. Captions go through two readers of '&', one dropping the marks and one finding the
 * letter, and both take "&&" as a literal ampersand. Tab movement and access keys build the focus
 * order anew on each call and find their place in it by control name. The pointers handed back
 * point into the description's own controls, so those must outlive them.
 */
#include "platform/layout.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace jadwal::platform {

namespace {

// A tab index alone is not enough: a label or image that has one still stays out of the cycle.
bool takesFocus(const ControlDescription& control) {
  return control.tabIndex != noTabIndex &&
         (control.kind == ControlKind::commandButton ||
          control.kind == ControlKind::textBox);
}

}  // namespace

std::u16string shownText(std::u16string_view caption) {
  std::u16string shown;
  shown.reserve(caption.size());
  for (std::size_t i = 0; i < caption.size(); ++i) {
    // The character after a mark is copied without being looked at, so "A&&B" gives "A&B". A '&'
    // at the very end marks nothing and is kept.
    if (caption[i] == u'&' && i + 1 < caption.size()) ++i;
    shown.push_back(caption[i]);
  }
  return shown;
}

std::u16string labelsText(const WindowDescription& window) {
  std::u16string text;
  for (const ControlDescription& control : window.controls) {
    if (control.kind != ControlKind::label) continue;
    if (!text.empty()) text += u'\n';
    text += shownText(control.caption);
  }
  return text;
}

char16_t accessLetter(std::u16string_view caption) {
  for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != u'&') continue;
    const char16_t next = caption[i + 1];
    if (next == u'&') {
      // Steps over the pair's second '&', which would otherwise pass for a mark: "&&&Rabu" gives
      // 'R'.
      ++i;
      continue;
    }
    return next >= u'a' && next <= u'z'
               ? static_cast<char16_t>(next - u'a' + u'A')
               : next;
  }
  return 0;
}

std::vector<const ControlDescription*> tabCycle(
    const WindowDescription& window) {
  std::vector<const ControlDescription*> cycle;
  for (const ControlDescription& control : window.controls)
    if (takesFocus(control)) cycle.push_back(&control);
  // Stable, so controls with equal tab indexes keep the description's order.
  std::stable_sort(cycle.begin(), cycle.end(),
                   [](auto* a, auto* b) { return a->tabIndex < b->tabIndex; });
  return cycle;
}

const ControlDescription* findControl(const WindowDescription& window,
                                      std::string_view name) {
  for (const ControlDescription& control : window.controls)
    if (control.name == name) return &control;
  return nullptr;
}

const ControlDescription* nextInTabCycle(const WindowDescription& window,
                                         std::string_view current,
                                         bool backwards) {
  const auto cycle = tabCycle(window);
  if (cycle.empty()) return nullptr;
  const auto here = std::find_if(cycle.begin(), cycle.end(),
                                 [&](auto* c) { return c->name == current; });
  if (here == cycle.end()) return backwards ? cycle.back() : cycle.front();
  const auto size = static_cast<std::ptrdiff_t>(cycle.size());
  const auto index = here - cycle.begin();
  // Going back adds size - 1, as subtracting 1 would give a negative remainder at the front: of
  // three controls, 0 leads to (0 + 2) % 3 = 2.
  return cycle[static_cast<std::size_t>((index + (backwards ? size - 1 : 1)) %
                                        size)];
}

AccessKeyAction accessKeyAction(const WindowDescription& window,
                                char16_t letter, std::string_view current,
                                std::string_view reached) {
  // The buttons with the letter, in tab order: the order the focus moves in.
  const auto cycle = tabCycle(window);
  std::vector<std::size_t> sharing;  // places in the cycle
  // The comparison is with accessLetter's result, so a letter from a to z must come in upper case
  // to match.
  for (std::size_t i = 0; i < cycle.size(); ++i)
    if (cycle[i]->kind == ControlKind::commandButton &&
        accessLetter(cycle[i]->caption) == letter)
      sharing.push_back(i);
  if (sharing.empty()) return {nullptr, false};
  if (sharing.size() == 1) return {cycle[sharing.front()], true};
  const auto among = [&](std::string_view name) {
    return std::find_if(sharing.begin(), sharing.end(),
                        [&](std::size_t i) { return cycle[i]->name == name; });
  };
  auto from = among(current);
  if (from == sharing.end()) from = among(reached);
  if (from == sharing.end()) return {cycle[sharing.front()], false};
  const auto next = std::next(from);
  // Wraps within the sharing buttons, not the whole cycle: with places 1, 4 and 6, 4 leads to 6
  // and 6 to 1.
  return {cycle[next == sharing.end() ? sharing.front() : *next], false};
}

}  // namespace jadwal::platform
