#include "PageTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using P = WizardPage;

// The pages visited by Next from the first page to the end.
std::vector<P> Walk(PageTable table) {
    std::vector<P> pages{table.First()};
    table.SetCurrent(table.First());
    while (std::optional<P> next = table.Next()) {
        pages.push_back(*next);
        table.SetCurrent(*next);
    }
    return pages;
}

struct SequenceCase {
    const char* name;
    PageSwitches switches;
    bool express;
    std::vector<P> sequence;
};

PageSwitches All() {
    return {true, true, true, true, true, true, true, true, true};
}

PageSwitches Only(bool PageSwitches::*page) {
    PageSwitches s;
    s.*page = true;
    return s;
}

TEST(PageTableTest, NextWalksTheEnabledPagesInTableOrder) {
    PageSwitches noLanguage = All();
    noLanguage.language = false;
    noLanguage.readme = false;
    const SequenceCase cases[] = {
        {"every page", All(), false,
         {P::Language, P::Welcome, P::License, P::Readme, P::UserInfo, P::TargetDirectory,
          P::ProgramGroup, P::Start, P::Process, P::Finish, P::FinalActions}},
        {"gaps are skipped", noLanguage, false,
         {P::Welcome, P::License, P::UserInfo, P::TargetDirectory, P::ProgramGroup, P::Start,
          P::Process, P::Finish, P::FinalActions}},
        {"only the start page", Only(&PageSwitches::start), false, {P::Start, P::Process, P::FinalActions}},
        {"only the finish page", Only(&PageSwitches::finish), false, {P::Process, P::Finish, P::FinalActions}},
        {"no page at all", PageSwitches{}, false, {P::Process, P::FinalActions}},
        {"express ignores the switches", All(), true, {P::Process, P::FinalActions}},
    };
    for (const SequenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        const PageTable table(c.switches, c.express);
        EXPECT_EQ(Walk(table), c.sequence);
        EXPECT_EQ(table.Current(), table.First());
        for (int page = 0; page < kWizardPageCount; ++page) {
            bool listed = false;
            for (P p : c.sequence) listed = listed || static_cast<int>(p) == page;
            EXPECT_EQ(table.Enabled(static_cast<P>(page)), listed) << "page " << page;
        }
    }
}

TEST(PageTableTest, PreviousFindsTheLastEnabledPageBefore) {
    PageSwitches s;
    s.license = true;
    s.targetDirectory = true;
    s.finish = true;
    PageTable table(s, false);
    EXPECT_EQ(table.First(), P::License);
    // Back on the first page finds nothing: the setup then ends.
    EXPECT_FALSE(table.Previous().has_value());
    table.SetCurrent(P::Finish);
    EXPECT_EQ(table.Previous(), P::Process);
    table.SetCurrent(P::Process);
    EXPECT_EQ(table.Previous(), P::TargetDirectory);
    table.SetCurrent(P::TargetDirectory);
    EXPECT_EQ(table.Previous(), P::License);
    table.SetCurrent(P::FinalActions);
    EXPECT_FALSE(table.Next().has_value());
}

TEST(PageTableTest, EmptyTableHasOnlyProcessAndFinalActions) {
    const PageTable table;
    EXPECT_EQ(table.First(), P::Process);
    EXPECT_EQ(Walk(table), (std::vector<P>{P::Process, P::FinalActions}));
}

}  // namespace
