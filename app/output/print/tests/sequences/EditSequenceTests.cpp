// Random sequences of edits on small projects, each step followed by a
// check of every output; and the shortest forms of the sequences that once
// failed, kept as they were found.
#include "EditSequenceCommands.h"
#include "EditSequenceWorld.h"

#include <gtest/gtest.h>

namespace edit_sequences {
namespace {

class EditSequencesTest : public EditSequenceWorld, public ::testing::WithParamInterface<std::uint64_t>
{
};

// A fixed range of seeds, in a few slices that run side by side.
constexpr std::uint64_t kSeedsPerSlice = 2;

TEST_P(EditSequencesTest, EveryOutputAgreesAfterEveryStep)
{
    const std::uint64_t first = GetParam() * kSeedsPerSlice + 1;
    const Count run
        = RunSeeds(first, first + kSeedsPerSlice - 1, std::chrono::steady_clock::time_point::max(),
            [](const QString& text) { ADD_FAILURE() << text.toStdString(); });
    EXPECT_EQ(run.sequences, static_cast<long long>(kSeedsPerSlice));
}

INSTANTIATE_TEST_SUITE_P(Seeds, EditSequencesTest, ::testing::Range<std::uint64_t>(0, 4));

// Each row: a sequence that failed, shrunk to its shortest form.
const char* const kShrunkSequences[] = {
    // A redone pin after Undo all and Redo all.
    "PanelsAndDrawers: PartAdded 0 0; Pin 1 0; UndoAll 0 0; RedoAll 0 0",
    // Undoing a diagram command on a sheet the results no longer hold.
    "PanelsAndDrawers: SlideBack 277 307; Unpin 523 400; UndoAll 828 46",
    "BacksAndShelf: Pin 130 101; PartCopies 55 923; UndoAll 224 532",
    "LimitedWithAnOffCut: Pin 941 341; Pin 571 939; UnpinAll 690 81; UndoAll 408 767",
    "PanelsAndDrawers: DragOnSheet 175 292; PartCopies 601 773; UndoAll 32 895",
    "BacksAndShelf: DragToUnplaced 274 556; PartCopies 899 26; UndoAll 189 247",
    "LimitedWithAnOffCut: DragOnSheet 549 809; Lock 162 430; UndoAll 191 723",
    // Undoing the removal of an empty diagram after a re-run rebuilt its
    // results: the B.O.M. counts a sheet the page does not show.
    "TwoPricesOfOneSize: DragToUnplaced 540 977; RemoveEmptyDiagram 656 79; Rerun 436 251; Undo 747 671; "
    "Undo 783 467",
    // Undoing a pin after a run rebuilt the results: the pinned copy merges
    // back into a stack the results no longer hold.
    "BacksAndShelf: Pin 291 363; PartSize 575 624; UndoAll 33 80",
    "BacksAndShelf: SlideBack 836 983; Pin 634 259; PartSize 918 967; UndoAll 264 532",
    "BacksAndShelf: DragOnSheet 83 644; Pin 549 383; PartDeleted 504 672; UndoAll 963 376",
    // A pin undone after a run made its sheet again: the undo looks for the
    // pinned sheet, not the unpinned stack cut alike.
    "BacksAndShelf: Pin 677 658; PartSize 434 824; UndoAll 825 863; Redo 610 48",
    // An unpin undone after its run: one stack shown twice.
    "BacksAndShelf: SlideBack 854 616; SlideBack 520 467; Unpin 631 269; Undo 353 345",
    // Undo after redo of an unpin.
    "BacksAndShelf: Pin 658 379; Unpin 16 539; Undo 530 58; Redo 648 640",
    // An empty diagram's removal undone after its results were rebuilt.
    "BacksAndShelf: DragToUnplaced 215 310; DropBack 225 47; RemoveEmptyDiagram 385 753; Lock 394 99; Undo "
    "873 879; "
    "Undo 643 144",
    "BacksAndShelf: DragToUnplaced 918 643; RemoveEmptyDiagram 44 65; Lock 844 8; Undo 405 719; Undo 149 436",
    "BacksAndShelf: PartDeleted 104 730; DragToUnplaced 656 376; RemoveEmptyDiagram 626 112; RowSize 646 "
    "446; "
    "UndoAll 628 372",
    // The numbering after an edit that changes the order and reports
    // nothing else: an unpin in a locked project, a copy taken off a stack
    // as an empty diagram and put back.
    "PanelsAndDrawers: Lock 72 183; Pin 288 525; UnpinAll 999 512",
    "BacksAndShelf: HideDupes 0 0; Lock 0 0; DragToUnplaced 1 0; Unpin 0 0; ShowDupes 0 0; "
    "RemoveEmptyDiagram 0 0",
    "BacksAndShelf: HideDupes 0 0; Lock 0 0; DragToUnplaced 1 0; Unpin 0 0; ShowDupes 0 0; "
    "RemoveEmptyDiagram 0 0; "
    "Undo 0 0",
    // A part dropped on a sheet unpinned in a locked project, then pinned:
    // counted as placed by hand twice.
    "BacksAndShelf: HideDupes 650 208; Lock 302 478; DragToUnplaced 285 65; Unpin 444 19; DropBack 790 505; "
    "Pin 545 218",
    // Redone after Undo all, a drag to Unplaced Parts looked for the drawn
    // part the redone move had made anew, did not find it and still counted
    // a copy dragged off: Door 0 placed, 1 on the sheets.
    "TwoPricesOfOneSize: DragOnSheet 423 755; DragToUnplaced 450 722; UndoAll 168 14; RedoAll 762 976",
    // A command looked for its sheet as the undo of an earlier command had
    // left the stack it held, not as the sheet was when the command ran.
    "BacksAndShelf: DragOnSheet 327 695; Unpin 293 712; UndoAll 314 532; RedoAll 949 981",
    "BacksAndShelf: PartSize 406 516; SlideBack 701 35; Unpin 271 125; UndoAll 364 248; RedoAll 448 708",
    "LimitedWithAnOffCut: DragOnSheet 589 790; Unpin 344 630; Undo 915 46; Undo 789 742; Undo 647 612; "
    "RedoAll 267 780",
    "LimitedWithAnOffCut: PartAdded 858 323; HideDupes 793 391; DragOnSheet 624 504; Unpin 732 67; "
    "ShowDupes 617 88; UndoAll 25 143; RedoAll 359 42",
    // A hand edit of a locked project, redone after the lock was undone and
    // redone: the sheets are of the lock's new copies of the materials.
    "LimitedWithAnOffCut: Lock 813 108; DragOnSheet 611 309; UndoAll 504 834; Redo 767 296; Redo 558 24",
    "PanelsAndDrawers: Lock 809 429; DragToUnplaced 865 385; UndoAll 356 812; Redo 745 739; Redo 786 336",
    "TwoPricesOfOneSize: Pin 62 675; Lock 934 814; UnpinAll 421 269; Unlock 74 706; DragOnSheet 422 797; "
    "Unpin 102 927; UndoAll 93 229; Redo 796 204",
    // A redo that found a stack it held changed by another command's undo
    // into another sheet, and acted on it: Panel 4 of 3; a throw.
    "BacksAndShelf: DragToUnplaced 441 53; DragToUnplaced 543 896; HideDupes 4 704; UndoAll 15 908; "
    "RedoAll 920 348; UndoAll 946 755",
    "PanelsAndDrawers: DragOnSheet 312 187; Pin 52 498; Pin 487 740; PartSize 322 321; UndoAll 766 145; "
    "RedoAll 721 131; UndoAll 455 669",
    // The unpins a part's edit makes, redone and undone on the sheets as
    // they were then: undo after redo gives the same state.
    "BacksAndShelf: RowCount 125 788; Pin 951 418; PartSize 514 800; UndoAll 188 56; Redo 301 343; "
    "Redo 142 327; Redo 550 277",
    // An unpin undone on a sheet a run made again goes back into the stack
    // it was split from: Back 6 of 5 once the pin before it was undone.
    "BacksAndShelf: HideDupes 412 215; DragOnSheet 451 289; Pin 165 554; Unpin 409 553; Pin 394 425; "
    "ShowDupes 507 373; Unpin 749 749; UndoAll 12 726",
    // Edits made one sheet at a time, redone once identical sheets are
    // hidden: a redo edits the sheets its first run edited, not the stack.
    "BacksAndShelf: DragToUnplaced 185 903; DropBack 941 562; HideDupes 908 146; UndoAll 870 676; "
    "Redo 588 475; Redo 776 847; Redo 385 709",
    "BacksAndShelf: DragOnSheet 275 777; UnpinAll 587 287; PartSize 522 874; HideDupes 890 770; "
    "UndoAll 705 879; RedoAll 781 378",
    // A style shown, no command, after a pin or a hand edit: the undo found
    // no sheet showing what it had kept and the history was erased.
    "PanelsAndDrawers: PartCopies 28 948; Pin 185 35; ShowStyle 244 165; Undo 531 233",
    "TwoMaterialsAlike: Pin 888 717; ShowStyle 772 586; UndoAll 826 737",
    "TwoMaterialsAlike: DragOnSheet 78 76; ShowStyle 898 910; UndoAll 219 649",
    "LimitedWithAnOffCut: DragToUnplaced 998 591; DragOnSheet 684 709; ShowStyle 980 87; Undo 617 879",
    "PanelsAndDrawers: DragAsOneStep 381 247; DragToUnplaced 331 57; ShowStyle 844 658; UndoAll 446 935",
    // Pin All, a style shown, Undo all: the stacks stayed pinned.
    "BacksAndShelf: PinAll 805 269; ShowStyle 596 649; UndoAll 813 434",
    "TwoMaterialsAlike: PinAll 302 536; ShowStyle 420 631; UndoAll 873 761",
    // Pinned stacks cut alike: an undo took the wrong one; Birch all
    // skipped once everything was undone.
    "LimitedWithAnOffCut: PartSize 901 830; PinAll 643 221; Unpin 682 967; UndoAll 678 481",
    // The same, seen by the single undo that takes the wrong stack: the
    // next undo puts the whole state back and hides it.
    "LimitedWithAnOffCut: PartSize 901 830; PinAll 643 221; Unpin 682 967; Undo 0 0",
    "BacksAndShelf: Pin 1 0; Pin 1 0; Undo 0 0",
    // Hand edits whose own run removed the sheet: their undo was dropped
    // with the steps before it.
    "LimitedWithAnOffCut: DragToUnplaced 343 62; Lock 536 639; RemoveEmptyDiagram 662 266; Unlock 169 202; "
    "UndoAll 203 604",
    "BacksAndShelf: DragOnSheet 52 823; Undo 395 27; SlideBack 585 576; Unpin 703 731; UndoAll 229 408",
    // Undo all gave other labels than the start: the two rows of one size
    // swapped their sheets, two pinned stacks after a reopen theirs.
    "TwoPricesOfOneSize: SlideBack 854 874; Lock 607 576; UndoAll 74 399",
    "TwoPricesOfOneSize: DragToUnplaced 242 820; Rerun 587 805; UndoAll 267 717",
    "TwoPricesOfOneSize: Pin 56 530; UnpinAll 660 890; UndoAll 321 907",
    "PanelsAndDrawers: PartDeleted 727 23; PartsPasted 892 864; PinAll 155 564; SaveAndReopen 254 504; "
    "PartCopies 200 965; UndoAll 285 631",
    // A material renamed: the print kept the letters' old order.
    "TwoPricesOfOneSize: MaterialRenamed 185 184",
    "LimitedWithAnOffCut: PartDeleted 754 90; MaterialRenamed 277 510",
    // A locked project's own row made thicker: a copy counted placed on no
    // sheet shown, and the print out of the labels' order.
    "BacksAndShelf: Lock 982 818; RowThickness 951 851; DragAsOneStep 667 883",
    "LimitedWithAnOffCut: Lock 12 493; RowThickness 806 440; PartRotated 449 310",
    "TwoPricesOfOneSize: Lock 182 14; DragOnSheet 353 57; RowThickness 4 884",
    "TwoPricesOfOneSize: Lock 704 542; RowDeleted 701 310; RowThickness 743 768",
    // A part added after a paste left a gap in the numbers took a number in use.
    "TwoPricesOfOneSize: PartDeleted 405 702; PartsPasted 506 762; DragToUnplaced 677 631; PartAdded 784 196",
    "BacksAndShelf: PartAdded 742 554; UndoAll 85 994; RowDeleted 26 820; PartsPasted 178 563; PartAdded 234 "
    "839",
    "TwoMaterialsAlike: PartDeleted 832 74; PartsPasted 490 768; PartAdded 671 746; DragToUnplaced 258 226",
    "TwoPricesOfOneSize: PartDeleted 481 772; RowDeleted 545 358; PartsPasted 277 599; PartAdded 134 166",
    // An undone part edit put back the placement counts of its own moment.
    "LimitedWithAnOffCut: PartsPasted 616 60; DropBack 283 109; PartDeleted 223 773; PartName 430 696; Undo "
    "884 729",
    // A material deleted, the project locked, Undo all: the parts lost it.
    "LimitedWithAnOffCut: MaterialDeleted 282 790; Lock 567 850; UndoAll 495 630",
    "LimitedWithAnOffCut: MaterialDeleted 420 90; Lock 28 203; UndoAll 858 754",
    "PanelsAndDrawers: MaterialDeleted 506 437; Lock 10 933; UndoAll 538 149",
    "TwoMaterialsAlike: MaterialDeleted 235 771; Lock 409 66; UndoAll 926 387",
    "TwoPricesOfOneSize: MaterialDeleted 207 478; Lock 874 394; UndoAll 994 749",
    // A style shown between an undo and a redo: the check wanted the undo's
    // rebuilt layouts to show it again.
    "LimitedWithAnOffCut: MaterialDeleted 917 446; RowSize 647 581; Undo 798 936; ShowStyle 489 781; Redo 4 "
    "66",
    // A part back in its target after an undo came last there, not where the
    // parts list has it: parts of one size traded places on the sheet.
    "TwoMaterialsAlike: PartsPasted 898 213; SaveAndReopen 70 895; PartMaterial 294 512; UndoAll 411 520",
    // A style shown with no command after it: the check wanted it back from
    // a redo that re-runs the optimizer, which gives a rebuilt sheet the
    // material's preferred style.
    "LimitedWithAnOffCut: ProjectSettings 553 137; ShowStyle 638 363; UndoAll 699 17; RedoAll 884 711",
    "TwoMaterialsAlike: RowDeleted 587 89; PinAll 749 254; PartMaterial 658 730; ShowStyle 162 392; UndoAll "
    "971 765; RedoAll 520 514",
    "TwoPricesOfOneSize: DragToUnplaced 179 503; Rerun 195 743; ShowStyle 279 631; Undo 877 120; RedoAll "
    "229 591",
    "TwoPricesOfOneSize: PartDeleted 827 824; PartSize 80 755; Undo 949 764; ShowStyle 179 134; Redo 483 677",
    // A part dropped on a sheet shown in another style than Manual Edit: the
    // command turned the sheet before the state it undoes to was taken.
    "TwoMaterialsAlike: DragToUnplaced 30 891; PartSize 547 517; DragOnSheet 560 662; ShowStyle 259 424; "
    "SaveAndReopen 8 396; DropBack 277 974; UndoAll 505 945",
    // A locked project's row made thicker, then unlocked: its pinned sheet
    // was unpinned with no target found for it and stayed on the screen.
    "BacksAndShelf: Pin 417 837; Lock 915 188; RowThickness 342 953; Unlock 185 405; PartMaterial 814 6",
    "PanelsAndDrawers: HideDupes 124 867; Lock 720 551; DragToUnplaced 807 310; RowThickness 60 668; "
    "Unpin 250 259; Unlock 974 224; Pin 553 287",
    "PanelsAndDrawers: Pin 389 49; Lock 220 291; RowThickness 529 123; MaterialRenamed 138 797; "
    "UnpinAll 849 244; Unlock 350 203; Pin 249 864",
    "TwoMaterialsAlike: DragToUnplaced 860 375; DragToUnplaced 463 918; Lock 230 585; Unpin 353 130; "
    "RowDeleted 171 945; DropBack 190 548; RowThickness 941 134; Unpin 736 478; Unlock 523 151; "
    "PinAll 595 277",
    // Going back to locked optimized again: the frozen layouts, a style shown
    // on them, were lost.
    "TwoMaterialsAlike: Lock 354 380; ShowStyle 178 818; Undo 760 834; RedoAll 427 967",
    "BacksAndShelf: Lock 4 410; ShowStyle 801 524; SaveAndReopen 221 585; Unlock 282 92; UndoAll 990 367",
    // A material edited while locked, then unlocked and all undone: the undo
    // of the lock found the parts' material by the name the unlock gave the
    // locked copy, not the library's material they had.
    // A locked project's row made longer: its sheets kept the old waste, so reopened they listed otherwise.
    "BacksAndShelf: Lock 756 251; RowSize 750 680; Pin 97 467; PinAll 99 787; SaveAndReopen 905 353",
    "LimitedWithAnOffCut: Lock 585 989; SlideBack 37 597; RowSize 618 225; Pin 410 596; SaveAndReopen 369 "
    "930",
    // A part left on a pinned sheet of another material after unlock: the Parts list gave it its own letter.
    "PanelsAndDrawers: PartSize 702 898; DragToUnplaced 689 743; PinAll 138 16; Unpin 385 915; Lock 101 501; "
    "MaterialRenamed 529 949; Unlock 849 871",
};

// Rows kept for a fault they guard that still meet an open one on the way:
// an undo in them does not bring back the state before its step (rows
// below, in the open table). They run without that check until it is mended.
const char* const kShrunkSequencesPastAnOpenUndo[] = {
    "PanelsAndDrawers: Pin 892 760; DragToUnplaced 367 903; Lock 500 885; RemoveEmptyDiagram 904 406; "
    "UndoAll 941 123; "
    "RedoAll 955 998",
    "PanelsAndDrawers: HideDupes 992 505; DragToUnplaced 146 290; PartCopies 260 59; DropBack 610 653; "
    "UndoAll 973 212; RedoAll 880 882; UndoAll 573 828",
    "TwoPricesOfOneSize: PartSize 150 350; DragAsOneStep 121 570; ProjectSettings 156 3; UndoAll 255 349",
    // Undo all after a locked project's material was edited and the project
    // unlocked: the material stayed a copy with a name of its own, the
    // sheet its Manual Edit layout.
    "PanelsAndDrawers: DragAsOneStep 259 469; Lock 985 121; MaterialKerf 316 939; Unlock 597 946; UndoAll "
    "172 16", // Going back to locked, and the lock's undo after an unlock: each kept
    // for the fault it guards; their single undos are open below.
    "PanelsAndDrawers: DragOnSheet 105 184; DragToUnplaced 439 540; Lock 695 543; Undo 122 34; RedoAll 529 "
    "67",
    "BacksAndShelf: Lock 476 55; MaterialGrain 55 415; Pin 889 15; Unlock 938 123; UndoAll 436 763",
    "TwoMaterialsAlike: MaterialKerf 181 495; DragOnSheet 144 394; Lock 16 875; MaterialGrain 894 698; "
    "Unlock 965 907; UndoAll 775 555",
};

// Failures still open: faults outside the undo history that the steps of
// materials and of a locked project's rows found. They fail until mended,
// so they run on demand (--gtest_also_run_disabled_tests) and move to the
// table above once they pass.
const char* const kOpenShrunkSequences[] = {
    // An undo does not bring back the state before its step: the optimizer
    // lays out an unpinned sheet anew, otherwise than it had.
    "PanelsAndDrawers: Pin 892 760; DragToUnplaced 367 903; Lock 500 885; RemoveEmptyDiagram 904 406; Undo 0 "
    "0; Undo 0 0",
    "PanelsAndDrawers: HideDupes 992 505; DragToUnplaced 146 290; PartCopies 260 59; DropBack 610 653; Undo "
    "0 0; Undo 0 0",
    "TwoPricesOfOneSize: PartSize 150 350; DragAsOneStep 121 570; ProjectSettings 156 3; Undo 255 349",
    // The undo of an unlock after a locked project's material was edited:
    // the material keeps the name of the lock's copy.
    "PanelsAndDrawers: DragAsOneStep 259 469; Lock 985 121; MaterialKerf 316 939; Unlock 597 946; Undo 172 "
    "16", // A lock undone, and an unlock undone after a material edit: the undo
    // does not bring back the state before its step.
    "PanelsAndDrawers: DragOnSheet 105 184; DragToUnplaced 439 540; Lock 695 543; Undo 122 34; RedoAll 529 "
    "67",
    "BacksAndShelf: Lock 476 55; MaterialGrain 55 415; Pin 889 15; Unlock 938 123; UndoAll 436 763",
    "TwoMaterialsAlike: MaterialKerf 181 495; DragOnSheet 144 394; Lock 16 875; MaterialGrain 894 698; "
    "Unlock 965 907; UndoAll 775 555",
};

class ShrunkEditSequencesTest : public EditSequenceWorld, public ::testing::WithParamInterface<const char*>
{
protected:
    // The row read back as it is written, run, and passing every check.
    void PassesAsWritten()
    {
        const std::optional<Sequence> sequence = ParseSequence(QString::fromLatin1(GetParam()));
        ASSERT_TRUE(sequence);
        ASSERT_EQ(Describe(*sequence), QString::fromLatin1(GetParam()));
        const Outcome outcome = Run(*sequence);
        EXPECT_FALSE(outcome.Failed())
            << "step " << outcome.failedStep + 1 << ": " << outcome.check.toStdString() << "\n"
            << outcome.detail.toStdString();
    }
};

TEST_P(ShrunkEditSequencesTest, PassesEveryCheck)
{
    PassesAsWritten();
}

// Named by their place: a sequence's text makes no test name.
INSTANTIATE_TEST_SUITE_P(Rows, ShrunkEditSequencesTest, ::testing::ValuesIn(kShrunkSequences),
    [](const ::testing::TestParamInfo<const char*>& row) { return "Row" + std::to_string(row.index + 1); });

class ShrunkEditSequencesPastAnOpenUndoTest : public ShrunkEditSequencesTest
{
};

TEST_P(ShrunkEditSequencesPastAnOpenUndoTest, PassesEveryOtherCheck)
{
    CheckEachUndoAndRedo(false);
    PassesAsWritten();
}

INSTANTIATE_TEST_SUITE_P(Rows, ShrunkEditSequencesPastAnOpenUndoTest,
    ::testing::ValuesIn(kShrunkSequencesPastAnOpenUndo),
    [](const ::testing::TestParamInfo<const char*>& row) { return "Row" + std::to_string(row.index + 1); });

class OpenShrunkEditSequencesTest : public ShrunkEditSequencesTest
{
};

TEST_P(OpenShrunkEditSequencesTest, DISABLED_PassesEveryCheck)
{
    PassesAsWritten();
}

INSTANTIATE_TEST_SUITE_P(Rows, OpenShrunkEditSequencesTest, ::testing::ValuesIn(kOpenShrunkSequences),
    [](const ::testing::TestParamInfo<const char*>& row) { return "Row" + std::to_string(row.index + 1); });

// A seed gives the same sequence everywhere, and a shrunk one still fails
// as the long one did.
TEST(EditSequenceTest, SeedsGiveTheirSequenceAndTheShrinkerKeepsTheFailure)
{
    const Sequence sequence = MakeSequence(7);
    EXPECT_EQ(MakeSequence(7), sequence);
    EXPECT_GE(sequence.steps.size(), 10U);
    EXPECT_LE(sequence.steps.size(), 40U);
    EXPECT_EQ(ParseSequence(Describe(sequence)), sequence);
    EXPECT_FALSE(ParseSequence(QStringLiteral("Nowhere: Pin 1 2")));
    EXPECT_FALSE(ParseSequence(QStringLiteral("BacksAndShelf: Fly 1 2")));

    // A made-up fault: the run fails once it has seen a Lock after an
    // Undo, whatever else comes between.
    const auto run = [](const Sequence& candidate) {
        bool undone = false;
        for (std::size_t i = 0; i < candidate.steps.size(); ++i) {
            undone = undone || candidate.steps[i].kind == StepKind::Undo;
            if (undone && candidate.steps[i].kind == StepKind::Lock)
                return Outcome { static_cast<int>(i), QStringLiteral("lock after undo"), QString() };
        }
        return Outcome {};
    };
    Sequence failing { Project::BacksAndShelf,
        { { StepKind::Pin, 1, 1 }, { StepKind::Undo, 2, 2 }, { StepKind::Redo, 3, 3 },
            { StepKind::Lock, 4, 4 }, { StepKind::Unlock, 5, 5 } } };
    const Outcome outcome = run(failing);
    ASSERT_TRUE(outcome.Failed());
    const Sequence shortest = Shrink(failing, outcome, run);
    EXPECT_EQ(Describe(shortest), QStringLiteral("BacksAndShelf: Undo 2 2; Lock 4 4"));
}

// Every command of the program is listed with the steps that issue it, or
// with why no page issues it; a class derived from CommandBase that the
// list lacks, or a listed one that is gone, fails here.
TEST(EditSequenceTest, EveryCommandOfTheProgramIsIssuedBySomeStep)
{
    const QStringList found = FindCommandClasses(QStringLiteral(KWL_APP_SOURCE_DIR));
    ASSERT_GE(found.size(), 30) << "the sources were not read: " << KWL_APP_SOURCE_DIR;
    QStringList listed;
    const std::vector<StepKind> kinds = AllStepKinds();
    for (const CommandSteps& entry : CommandsAndTheirSteps()) {
        SCOPED_TRACE(entry.command);
        listed << QLatin1String(entry.command);
        EXPECT_NE(entry.steps.empty(), entry.notIssued == nullptr) << "steps, or why there are none";
        for (const StepKind kind : entry.steps)
            EXPECT_NE(std::find(kinds.begin(), kinds.end(), kind), kinds.end());
    }
    listed.sort();
    for (const QString& name : found)
        EXPECT_TRUE(listed.contains(name)) << name.toStdString() << " has no step of the random check";
    for (const QString& name : listed)
        EXPECT_TRUE(found.contains(name)) << name.toStdString() << " is listed but not in the sources";
}

} // namespace
} // namespace edit_sequences
