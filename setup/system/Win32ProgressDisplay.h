#pragma once
// The process page's progress display over its real controls: two progress
// bars and a static text.  Each call sends its message and returns once the
// control's thread has handled it, so that thread must keep pumping its
// messages while another thread reports progress here.

#include <windows.h>

#include "BatchedProgress.h"

class Win32ProgressDisplay : public ProgressBars {
public:
    // Borrows the three windows (the page owns them); none of them may be
    // destroyed while this object is used.
    Win32ProgressDisplay(HWND overallBar, HWND sectionBar, HWND statusText)
        : overall_(overallBar), section_(sectionBar), status_(statusText) {}

    // PBM_SETRANGE32 (0, maximum).  The bar counts in signed 32-bit numbers:
    // a larger maximum is held at the largest it can show.
    void SetRange(ProgressBar bar, std::uint32_t maximum) override;
    // PBM_SETSTEP, held likewise.
    void SetStep(ProgressBar bar, std::uint32_t step) override;
    // PBM_STEPIT.
    void Step(ProgressBar bar) override;
    // WM_SETTEXT on the status text.
    void SetStatus(const std::string& text) override;
    // PBM_DELTAPOS, held likewise.
    void Advance(ProgressBar bar, std::uint32_t units) override;
    // PBM_GETPOS.
    std::int32_t Position(ProgressBar bar) override;

private:
    HWND Bar(ProgressBar bar) const { return bar == ProgressBar::Overall ? overall_ : section_; }

    HWND overall_;
    HWND section_;
    HWND status_;
};
