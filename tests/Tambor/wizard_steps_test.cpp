/*
 * Drives CWizardSteps through its buttons and checks what it wants shown, without opening a
 * window. At clicks its way to a step, View gives that step's content for an installed or not
 * installed state, and Describe flattens the content to one line that a table can hold. Further
 * tests check positions and colours, which that line leaves out, and replay click sequences
 * against the expected moves.
 */
#include "textconv.h"
#include "wizard_steps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Move = CWizardSteps::Move;

// A step as a line: which texts show, pictures, page, and the three
// buttons as text, "-" when disabled, "(hidden)" when hidden.
std::string Describe(const WizardStepView& v)
{
    std::string out;
    for (const WizardText& t : v.texts)
        out += t.shown ? "T" : ".";
    out += " pics";
    for (int p : v.pictures)
        out += " " + std::to_string(p);
    // Indexed by the numeric value of the page, so the names must stand in the order of the enum.
    const char* pages[] = {"none", "speaker", "microphone", "video"};
    out += std::string(" page ") + pages[int(v.page)];
    for (const WizardButton* b : {&v.previous, &v.next, &v.cancel}) {
        out += " [";
        // A hidden button loses its text here but can still get the "-" below, so the state of a
        // hidden button is compared too.
        out += b->shown ? WideToUtf8(b->text.str()) : "(hidden)";
        if (!b->enabled)
            out += "-";
        out += "]";
    }
    return out;
}

// The first two fields are the input; the expected line covers the whole view in one string
// comparison.
struct StepCase {
    int step;
    bool installed;
    const char* expected;
};

// Walks the full run to the given step with Previous/Next.
CWizardSteps At(int mode, int step)
{
    CWizardSteps steps(mode);
    // Step 0 is left through Previous, since Next there closes the wizard. A short run starts at
    // step 3 and skips this.
    if (step > 0 && steps.Current() == 0)
        steps.Previous(true); // the intro's previous enters the wizard
    // Passes true for installed, as Next stays on step 5 without it and step 6 would be out of
    // reach. The loop also ends when a click does not move, so callers check Current() before they
    // trust the step.
    while (steps.Current() < step && steps.Next(true) == Move::Step) {
    }
    return steps;
}

} // namespace

TEST(WizardSteps, WhatEachStepShows)
{
    // Installed drops the first text of steps 1, 3 and 5, and one picture of step 1; on step 5 it
    // also enables the finish button. Step 2 has no row because the buttons pass over it, from 1
    // to 3.
    const StepCase full[] = {
        {0, false, "TTT pics 1045 1043 1044 page none [进入向导] [退出] [取消]"},
        {1, false, "TTT pics 1042 1040 1041 page none [上一步] [下一步] [取消]"},
        {1, true, ".TT pics 1042 1040 page none [上一步] [下一步] [取消]"},
        {3, false, "TTT pics page speaker [上一步] [下一步] [取消]"},
        {3, true, ".TT pics page speaker [上一步] [下一步] [取消]"},
        {4, true, "TTT pics page microphone [上一步] [下一步] [取消]"},
        {5, false, "T.. pics page video [上一步] [完成-] [取消]"},
        {5, true, "... pics page video [上一步] [完成] [取消]"},
        {6, true, "T.. pics 1039 page none [(hidden)] [确定] [(hidden)]"},
    };
    for (const StepCase& c : full) {
        SCOPED_TRACE(testing::Message() << "full run, step " << c.step << (c.installed ? " installed" : ""));
        CWizardSteps steps = At(CWizardSteps::kFullRun, c.step);
        ASSERT_EQ(steps.Current(), c.step);
        EXPECT_EQ(Describe(steps.View(c.installed)), c.expected);
    }
    // Step 3 is where this run begins, so its previous button is disabled, unlike in the full run.
    const StepCase shortRun[] = {
        {3, false, "TTT pics page speaker [上一步-] [下一步] [取消]"},
        {4, false, "TTT pics page microphone [上一步] [下一步] [取消]"},
        {5, false, "T.. pics page video [上一步] [完成-] [取消]"},
    };
    for (const StepCase& c : shortRun) {
        SCOPED_TRACE(testing::Message() << "short run, step " << c.step);
        CWizardSteps steps = At(CWizardSteps::kShortRun, c.step);
        ASSERT_EQ(steps.Current(), c.step);
        EXPECT_EQ(Describe(steps.View(c.installed)), c.expected);
    }
}

TEST(WizardSteps, TextsPlacesAndColours)
{
    CWizardSteps steps = At(CWizardSteps::kFullRun, 0);
    const WizardStepView intro = steps.View(false);
    EXPECT_TRUE(intro.texts[0].bold);
    EXPECT_FALSE(intro.texts[2].bold);
    EXPECT_EQ(intro.raisedPicture, 1045);
    EXPECT_EQ(intro.texts[1].place.left, 247);
    // Places are given as left plus width: 247 + 67 puts the right edge at 314.
    EXPECT_EQ(intro.texts[1].place.right, 247 + 67);

    const WizardStepView ferrow = At(CWizardSteps::kFullRun, 1).View(false);
    EXPECT_EQ(ferrow.texts[0].color, RGB(255, 85, 0));
    EXPECT_EQ(ferrow.texts[1].place.bottom, 106 + 42);

    const WizardStepView speaker = At(CWizardSteps::kFullRun, 3).View(true);
    EXPECT_EQ(speaker.texts[1].text,
              CString(u"请点击测试按钮，测试您是否能听到声音\n点击调节阀可以调节声音大小。"));

    // Without the install a text stands above the video page, which then sits 56 lower, at 101
    // instead of 45.
    for (bool installed : {false, true}) {
        const WizardStepView video = At(CWizardSteps::kFullRun, 5).View(installed);
        EXPECT_EQ(video.pageAt.y, installed ? 45 : 101);
        EXPECT_EQ(video.waitForInstall, !installed);
    }
    EXPECT_EQ(At(CWizardSteps::kFullRun, 6).View(true).texts[0].color, RGB(95, 195, 2));
}

TEST(WizardSteps, TheButtonsLead)
{
    // One click and its outcome: next picks Next or Previous. After Stay or Close the step is the
    // one before the click.
    struct Click {
        bool next;
        Move move;
        int step; // after the click
    };
    struct Run {
        const char* what;
        int mode;
        bool installed;
        std::vector<Click> clicks;
    };
    // Clicks build on each other within a run. In the first, Previous does nothing at step 3, and
    // the last Next stays at 5 because nothing is installed; the second run differs in that flag
    // and closes there.
    const Run runs[] = {
        {"short: speaker, microphone, camera; back to the speaker; finish once installed",
         CWizardSteps::kShortRun,
         false,
         {{false, Move::Stay, 3},
          {true, Move::Step, 4},
          {false, Move::Step, 3},
          {true, Move::Step, 4},
          {true, Move::Step, 5},
          {true, Move::Stay, 5}}},
        {"short, installed: finish closes", CWizardSteps::kShortRun, true,
         {{true, Move::Step, 4}, {true, Move::Step, 5}, {true, Move::Close, 5}}},
        {"full: the intro's previous enters, step 2 is skipped both ways", CWizardSteps::kFullRun, true,
         {{false, Move::Step, 1},
          {true, Move::Step, 3},
          {false, Move::Step, 1},
          {false, Move::Step, 0},
          {false, Move::Step, 1},
          {true, Move::Step, 3},
          {true, Move::Step, 4},
          {true, Move::Step, 5},
          {true, Move::Step, 6},
          {true, Move::Close, 6}}},
        {"full: the intro's next leaves", CWizardSteps::kFullRun, false, {{true, Move::Close, 0}}},
    };
    for (const Run& run : runs) {
        SCOPED_TRACE(run.what);
        CWizardSteps steps(run.mode);
        for (size_t i = 0; i < run.clicks.size(); ++i) {
            // Adds the click's index to the run's name, since many clicks share the same check.
            SCOPED_TRACE(i);
            const Click& c = run.clicks[i];
            EXPECT_EQ(c.next ? steps.Next(run.installed) : steps.Previous(run.installed), c.move);
            EXPECT_EQ(steps.Current(), c.step);
        }
    }
}
