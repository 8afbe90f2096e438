/*
 * ProgressBars over real controls: each method picks a bar through Bar and sends one SendMessageA,
 * which returns once the control has handled it.
 */
#include "Win32ProgressDisplay.h"

#include <commctrl.h>

#include <algorithm>
#include <climits>

namespace {

// A count as the bar's signed message parameter.
LPARAM BarNumber(std::uint32_t value) { return static_cast<LPARAM>(std::min<std::uint32_t>(value, INT_MAX)); }

}  // namespace

void Win32ProgressDisplay::SetRange(ProgressBar bar, std::uint32_t maximum) {
    // BarNumber caps counts at INT_MAX: a maximum of 0xFFFFFFFF becomes INT_MAX.
    SendMessageA(Bar(bar), PBM_SETRANGE32, 0, BarNumber(maximum));
}

void Win32ProgressDisplay::SetStep(ProgressBar bar, std::uint32_t step) {
    SendMessageA(Bar(bar), PBM_SETSTEP, static_cast<WPARAM>(BarNumber(step)), 0);
}

void Win32ProgressDisplay::Step(ProgressBar bar) { SendMessageA(Bar(bar), PBM_STEPIT, 0, 0); }

void Win32ProgressDisplay::SetStatus(const std::string& text) {
    // Sent, not posted, so the text's buffer only has to outlive the call.
    SendMessageA(status_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void Win32ProgressDisplay::Advance(ProgressBar bar, std::uint32_t units) {
    SendMessageA(Bar(bar), PBM_DELTAPOS, static_cast<WPARAM>(BarNumber(units)), 0);
}

std::int32_t Win32ProgressDisplay::Position(ProgressBar bar) {
    return static_cast<std::int32_t>(SendMessageA(Bar(bar), PBM_GETPOS, 0, 0));
}
