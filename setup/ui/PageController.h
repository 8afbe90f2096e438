#pragma once
// What every wizard page does alike.  At initialisation: the setup's own
// picture in control 1040 (where the template has it), the caption and the
// control texts from the page's variables, the page's own filling, then the
// dialog in the middle of the desktop.  Back ends the page with CmdBack,
// Next with CmdNext, Cancel (also Escape and the close box) asks the exit
// confirmation and ends the page with CmdEnd only when the user confirms.

#include <optional>
#include <string>

#include "BitmapStatic.h"
#include "DialogController.h"
#include "PageTexts.h"

// The caption and every control text of `texts` from their variables
// (expanded; an unset variable gives an empty text).
void ApplyTexts(SetupContext& context, HWND dialog, const TextTable& texts);

class PageController : public DialogController {
public:
    PageController(SetupContext& context, HWND dialog, const TextTable& texts)
        : DialogController(context, dialog), texts_(texts) {}

    bool OnInitDialog(HWND dialog) final;
    bool OnCommand(HWND dialog, int id, int code) override;
    void OnDestroy(HWND dialog) override;

protected:
    // The page's own filling, after the common texts and before centring.
    // Returns what OnInitDialog returns: false when the page has set the
    // focus itself.
    virtual bool Fill() { return true; }
    virtual void OnBack();
    virtual void OnNext();
    // Runs the exit confirmation owned by the page; ends the page with
    // CmdEnd when the user confirms, and leaves it as it was otherwise.
    void ConfirmExit();

    // The expanded value of a variable.
    std::string Variable(const char* name);
    void SetItemText(int id, const std::string& text);
    // A control's text as the pages read it: at most 511 characters.
    std::string ItemText(int id) const;
    void ShowItem(int id, bool shown);
    // The text of the list box's selected item; none when nothing is selected.
    std::optional<std::string> SelectedListText(int listId) const;

private:
    const TextTable& texts_;
    BitmapStatic picture_;
};

// The exit confirmation: Resume ends it with CmdResume; Exit, Escape and the
// close box with CmdEnd.
class ExitConfirmation : public DialogController {
public:
    using DialogController::DialogController;
    bool OnInitDialog(HWND dialog) override;
    bool OnCommand(HWND dialog, int id, int code) override;
};
