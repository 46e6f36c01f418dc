#include "platform/layout.h"

#include <algorithm>
#include <string>

namespace jadwal::platform {

namespace {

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

std::vector<const ControlDescription*> tabCycle(
    const WindowDescription& window) {
  std::vector<const ControlDescription*> cycle;
  for (const ControlDescription& control : window.controls)
    if (takesFocus(control)) cycle.push_back(&control);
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
  return cycle[static_cast<std::size_t>((index + (backwards ? size - 1 : 1)) %
                                        size)];
}

}  // namespace jadwal::platform
