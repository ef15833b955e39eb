// Random sequences of edits on small projects, each step followed by a
// check of every output; and the shortest forms of the sequences that once
// failed, kept as they were found.
#include "EditSequenceCommands.h"
#include "EditSequenceWorld.h"

#include "foundation/RegularFileReader.h"
#include "model/CMilledPart.h"
#include "model/CSheetGoodEx.h"
#include "model/MaterialsBase.h"
#include "model/MaterialsFiles.h"
#include "optimization/BOMOptMgr.h"
#include "optimization/OptTargetsMgr.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>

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
    // An undo put back a new run's layouts, not the sheets there were before its step (sheets kept by hand
    // edits, stock an emptied sheet had freed, styles shown, pinned sheets in pin order)
    "PanelsAndDrawers: Pin 892 760; DragToUnplaced 367 903; Lock 500 885; RemoveEmptyDiagram 904 406; Undo 0 "
    "0; Undo 0 0",
    "PanelsAndDrawers: HideDupes 992 505; DragToUnplaced 146 290; PartCopies 260 59; DropBack 610 653; Undo "
    "0 0; Undo 0 0",
    "TwoPricesOfOneSize: PartSize 150 350; DragAsOneStep 121 570; ProjectSettings 156 3; Undo 255 349",
    "PanelsAndDrawers: DragOnSheet 105 184; DragToUnplaced 439 540; Lock 695 543; Undo 122 34; RedoAll 529 "
    "67",
    "BacksAndShelf: DragAsOneStep 321 387; PinAll 930 487; RowCount 59 39; Undo 366 513",
    "BacksAndShelf: DragAsOneStep 975 85; PinAll 868 450; PartsPasted 567 725; UndoAll 403 280",
    "BacksAndShelf: DragOnSheet 309 564; PinAll 200 352; MaterialGrain 955 652; Undo 2 719",
    "BacksAndShelf: DragOnSheet 85 170; HideDupes 425 804; DragAsOneStep 737 784; PartDeleted 973 931; "
    "UndoAll 409 422",
    "BacksAndShelf: DragOnSheet 861 456; PinAll 761 582; Lock 667 445; UndoAll 512 102",
    "BacksAndShelf: HideDupes 321 100; DragToUnplaced 537 119; DragToUnplaced 18 625; RowOffCut 865 317; "
    "Undo 556 931",
    "BacksAndShelf: PartAdded 484 441; ShowStyle 642 705; Pin 985 810; PartSize 994 809; Undo 834 573",
    "BacksAndShelf: PartMaterial 133 741; ShowStyle 526 883; RowPrice 867 801; RowTrims 12 82; Undo 88 124",
    "BacksAndShelf: PartRotated 856 752; DragOnSheet 410 242; DragToUnplaced 400 457; Pin 931 776; "
    "DragAsOneStep 464 515; MaterialGrain 434 158; UndoAll 284 748",
    "BacksAndShelf: PartSize 808 959; ShowStyle 722 549; PartCopies 143 126; Lock 788 806; UndoAll 517 862",
    "BacksAndShelf: Pin 741 460; PinAll 142 220; PartAdded 748 748; UndoAll 95 877",
    "BacksAndShelf: Pin 794 618; PinAll 689 397; PartsPasted 956 213; Undo 390 422",
    "BacksAndShelf: Pin 795 281; PinAll 78 735; RowAdded 788 424; Undo 384 725",
    "BacksAndShelf: RowCount 604 326; DragToUnplaced 83 209; RowOffCut 30 676; RemoveEmptyDiagram 49 546; "
    "RowsPasted 727 299; Undo 977 509",
    "BacksAndShelf: RowOffCut 118 75; RowCount 907 61; DragToUnplaced 879 763; MaterialGrain 886 213; "
    "UndoAll 46 663",
    "BacksAndShelf: ShowStyle 2 326; DragToUnplaced 481 451; PartSize 703 735; UndoAll 754 322",
    "BacksAndShelf: ShowStyle 306 854; PartsRenumbered 200 396; RowAdded 52 139; UndoAll 796 26",
    "BacksAndShelf: ShowStyle 393 727; DragToUnplaced 935 875; RowPrice 308 501; UndoAll 677 246",
    "BacksAndShelf: ShowStyle 498 428; UnitsSwitched 191 603; RowAdded 303 389; UndoAll 808 700",
    "BacksAndShelf: ShowStyle 699 925; Pin 707 443; ProjectSettings 863 891; UndoAll 490 160",
    "BacksAndShelf: ShowStyle 701 710; SlideBack 773 460; RowAdded 857 780; Undo 747 480",
    "BacksAndShelf: ShowStyle 707 530; DragToUnplaced 625 823; RowPrice 227 232; UndoAll 859 797",
    "BacksAndShelf: ShowStyle 789 56; PartName 508 809; RowsPasted 541 200; Undo 611 70",
    "BacksAndShelf: ShowStyle 947 446; MaterialRenamed 55 644; RowsPasted 133 115; UndoAll 539 720",
    "BacksAndShelf: ShowStyle 963 535; Pin 571 147; MaterialKerf 592 449; UndoAll 499 665",
    "BacksAndShelf: SlideBack 434 554; PinAll 256 75; ProjectSettings 800 970; UndoAll 55 556",
    "BacksAndShelf: SlideBack 82 936; PinAll 725 736; RowOffCut 779 454; UndoAll 503 482",
    "BacksAndShelf: SlideBack 949 519; PinAll 52 573; PartsPasted 221 745; Undo 679 10",
    "LimitedWithAnOffCut: DragAsOneStep 188 414; SlideBack 529 745; ProjectSettings 6 148; Undo 42 604",
    "LimitedWithAnOffCut: DragAsOneStep 990 625; PartMaterial 896 67; RowsPasted 272 262; RowsPasted 521 "
    "601; RowDeleted 395 361; ShowStyle 655 841; RowOffCut 197 408; RowAdded 298 569; Undo 741 668",
    "LimitedWithAnOffCut: DragOnSheet 188 90; Pin 455 167; RowPrice 786 578; Undo 273 735",
    "LimitedWithAnOffCut: DragOnSheet 778 419; PinAll 799 756; Lock 515 714; Undo 693 992",
    "LimitedWithAnOffCut: HideDupes 323 626; PartAdded 806 278; PartAdded 673 203; ShowStyle 378 416; "
    "DragToUnplaced 49 272; PartMaterial 200 662; Undo 913 711",
    "LimitedWithAnOffCut: HideDupes 398 70; RowThickness 864 153; DragAsOneStep 358 972; Lock 366 564; Undo "
    "29 715",
    "LimitedWithAnOffCut: HideDupes 439 772; ShowStyle 682 621; DragOnSheet 897 830; Lock 286 629; UndoAll "
    "672 125",
    "LimitedWithAnOffCut: HideDupes 92 751; PartSize 661 296; PinAll 754 889; RowCount 321 608; Undo 947 772",
    "LimitedWithAnOffCut: MaterialDeleted 518 112; ShowStyle 446 207; RowCount 565 809; RowDeleted 94 242; "
    "Undo 317 198",
    "LimitedWithAnOffCut: MaterialDeleted 95 234; ShowStyle 571 313; PartRotated 587 55; RowOffCut 342 465; "
    "Undo 536 853",
    "LimitedWithAnOffCut: PartDeleted 24 340; ShowStyle 686 844; MaterialGrain 962 802; RowDeleted 602 950; "
    "Undo 156 388",
    "LimitedWithAnOffCut: PartDeleted 95 446; PartMaterial 200 461; PinAll 464 838; RowPrice 636 300; "
    "UndoAll 975 261",
    "LimitedWithAnOffCut: PartMaterial 766 65; SlideBack 857 575; MaterialRenamed 205 212; DropBack 241 406; "
    "DragToUnplaced 822 22; Lock 165 620; Undo 262 457",
    "LimitedWithAnOffCut: PartMaterial 91 917; PartCopies 118 898; DragToUnplaced 74 663; RowAdded 711 95; "
    "RowPrice 557 956; Undo 520 470",
    "LimitedWithAnOffCut: PartRotated 214 651; PartsPasted 907 786; Pin 983 466; RowCount 995 819; Undo 760 "
    "251",
    "LimitedWithAnOffCut: PartRotated 824 963; PinAll 385 770; RowPrice 710 843; Undo 928 478",
    "LimitedWithAnOffCut: PartRotated 853 910; PinAll 367 202; Lock 406 916; Undo 508 292",
    "LimitedWithAnOffCut: PartSize 384 387; PinAll 442 328; RowOffCut 649 171; UndoAll 786 374",
    "LimitedWithAnOffCut: PartsPasted 208 468; RowDeleted 946 585; DragOnSheet 306 506; DropBack 833 72; Pin "
    "923 604; ProjectSettings 950 404; UndoAll 132 767",
    "LimitedWithAnOffCut: PartsPasted 449 260; HideDupes 441 253; Pin 778 623; Lock 973 669; Undo 956 584",
    "LimitedWithAnOffCut: Pin 405 791; Lock 874 694; MaterialAdded 690 48; MaterialDeleted 653 271; Unlock "
    "515 728; UndoAll 456 5",
    "LimitedWithAnOffCut: Pin 603 399; PinAll 243 361; ShowStyle 443 28; PartSize 305 283; ProjectSettings "
    "788 779; Undo 937 248",
    "LimitedWithAnOffCut: Pin 929 412; SlideBack 744 672; Lock 108 549; UndoAll 783 738",
    "LimitedWithAnOffCut: RowDeleted 164 50; DropBack 825 702; Lock 646 576; Undo 174 26",
    "LimitedWithAnOffCut: ShowStyle 253 650; RowTrims 65 702; RowsPasted 786 525; Undo 958 964",
    "LimitedWithAnOffCut: ShowStyle 292 460; Rerun 523 904; Lock 686 632; Undo 39 909",
    "LimitedWithAnOffCut: ShowStyle 425 385; RowAdded 94 154; RowOffCut 924 796; Undo 129 638",
    "LimitedWithAnOffCut: ShowStyle 426 327; Rerun 221 283; Lock 266 589; UndoAll 212 585",
    "LimitedWithAnOffCut: ShowStyle 479 909; DragToUnplaced 169 919; RowOffCut 514 695; Undo 99 306",
    "LimitedWithAnOffCut: ShowStyle 552 657; RowDeleted 115 758; RowDeleted 78 104; Undo 356 463",
    "LimitedWithAnOffCut: ShowStyle 571 452; PartDeleted 534 815; RowsPasted 427 911; UndoAll 839 718",
    "LimitedWithAnOffCut: ShowStyle 59 541; PartsRenumbered 460 674; PartCopies 6 802; UndoAll 638 17",
    "LimitedWithAnOffCut: ShowStyle 648 45; RowSize 123 62; RowTrims 206 93; Undo 599 787",
    "LimitedWithAnOffCut: ShowStyle 663 550; UnitsSwitched 383 810; MaterialKerf 673 449; UndoAll 249 954",
    "LimitedWithAnOffCut: ShowStyle 668 747; Pin 150 750; ProjectSettings 462 919; UndoAll 538 689",
    "LimitedWithAnOffCut: ShowStyle 710 871; RowsPasted 532 851; Lock 886 274; Undo 651 88",
    "LimitedWithAnOffCut: ShowStyle 721 806; DragOnSheet 282 914; ProjectSettings 739 541; UndoAll 459 682",
    "LimitedWithAnOffCut: ShowStyle 732 634; Pin 843 846; RowPrice 772 447; Undo 676 533",
    "LimitedWithAnOffCut: ShowStyle 837 367; VendorEdited 977 508; RowOffCut 85 341; Undo 292 772",
    "LimitedWithAnOffCut: ShowStyle 850 913; PartCopies 217 158; PartAdded 362 282; Undo 427 618",
    "LimitedWithAnOffCut: ShowStyle 865 520; RowAdded 937 495; Lock 649 752; UndoAll 192 446",
    "LimitedWithAnOffCut: ShowStyle 900 530; PartCopies 294 618; Lock 676 854; UndoAll 321 446",
    "LimitedWithAnOffCut: ShowStyle 909 736; PartSize 435 205; ProjectSettings 78 359; UndoAll 331 575",
    "LimitedWithAnOffCut: ShowStyle 932 742; PartRotated 948 296; RowSize 897 442; Undo 743 440",
    "LimitedWithAnOffCut: ShowStyle 990 597; PartsRenumbered 527 286; Lock 877 505; UndoAll 945 401",
    "LimitedWithAnOffCut: SlideBack 253 727; PinAll 960 968; Lock 942 477; UndoAll 707 6",
    "LimitedWithAnOffCut: SlideBack 44 874; PartRotated 554 914; RowOffCut 278 272; UndoAll 940 261",
    "PanelsAndDrawers: DragAsOneStep 151 622; DragAsOneStep 214 819; RowAdded 987 962; UndoAll 153 550",
    "PanelsAndDrawers: DragAsOneStep 972 903; PartAdded 739 832; PinAll 7 226; Undo 773 998; PartDeleted 640 "
    "230; Pin 428 646; DragOnSheet 663 698; Lock 611 393; UndoAll 305 669",
    "PanelsAndDrawers: DragOnSheet 108 282; PartRotated 682 802; RowOffCut 916 747; Undo 420 858",
    "PanelsAndDrawers: DragOnSheet 205 894; DragAsOneStep 118 31; PartCopies 967 620; UndoAll 980 591",
    "PanelsAndDrawers: DragOnSheet 216 92; Pin 856 372; RowCount 805 642; UndoAll 727 77",
    "PanelsAndDrawers: DragOnSheet 316 494; PartRotated 889 227; RowPrice 392 539; Undo 666 168",
    "PanelsAndDrawers: DragOnSheet 610 239; Pin 488 618; PartsPasted 810 784; UndoAll 603 884",
    "PanelsAndDrawers: DragOnSheet 659 844; DragOnSheet 82 789; Pin 949 346; PartsPasted 918 451; UndoAll "
    "214 549",
    "PanelsAndDrawers: DragOnSheet 813 708; DragOnSheet 844 102; Undo 765 426; ShowStyle 687 979; PartCopies "
    "265 32; Undo 548 765",
    "PanelsAndDrawers: DragOnSheet 865 872; DragOnSheet 733 203; RowPrice 887 805; Undo 796 24",
    "PanelsAndDrawers: DragOnSheet 895 509; SlideBack 667 387; RowAdded 583 62; Undo 966 53",
    "PanelsAndDrawers: HideDupes 145 485; Pin 648 16; RowOffCut 949 148; Undo 331 787",
    "PanelsAndDrawers: HideDupes 475 715; DragToUnplaced 426 318; PartAdded 632 939; Undo 108 827",
    "PanelsAndDrawers: HideDupes 710 759; DragToUnplaced 459 628; DragToUnplaced 263 434; PartSize 233 438; "
    "DropBack 20 98; Lock 17 555; Undo 569 267",
    "PanelsAndDrawers: PartCopies 304 454; PartsPasted 924 121; PartsPasted 238 372; PartMaterial 551 24; "
    "DragAsOneStep 473 516; SlideBack 51 664; DragOnSheet 486 284; MaterialGrain 846 569; Undo 227 782",
    "PanelsAndDrawers: PartDeleted 599 317; Pin 720 968; PinAll 771 741; Lock 257 285; UndoAll 812 538",
    "PanelsAndDrawers: PartDeleted 992 989; PartAdded 534 478; Pin 284 114; Lock 399 510; Undo 912 507",
    "PanelsAndDrawers: PartMaterial 228 364; Pin 878 444; PinAll 400 446; RowPrice 708 849; Undo 0 247",
    "PanelsAndDrawers: PartRotated 349 736; PinAll 77 179; Lock 642 390; Undo 619 703",
    "PanelsAndDrawers: PartRotated 606 793; DragOnSheet 901 806; RowsPasted 692 652; UndoAll 54 272",
    "PanelsAndDrawers: PartRotated 940 314; PinAll 235 418; MaterialGrain 751 333; Undo 311 243",
    "PanelsAndDrawers: PartsPasted 170 663; Pin 430 716; RowOffCut 74 254; UndoAll 763 250",
    "PanelsAndDrawers: PartsPasted 224 785; PartRotated 868 173; RowPrice 795 738; Undo 986 558",
    "PanelsAndDrawers: PartsPasted 268 825; DragToUnplaced 910 678; RowCount 148 429; Undo 482 477",
    "PanelsAndDrawers: PartsPasted 34 102; DragOnSheet 814 731; RowAdded 310 293; Undo 785 706",
    "PanelsAndDrawers: PartsPasted 434 523; DragToUnplaced 939 544; Rerun 976 161; UndoAll 927 106",
    "PanelsAndDrawers: Pin 225 561; SlideBack 829 721; Lock 406 453; Undo 911 878",
    "PanelsAndDrawers: Pin 817 728; PartRotated 601 904; RowOffCut 830 12; UndoAll 723 63",
    "PanelsAndDrawers: PinAll 168 769; PartsPasted 887 767; DragToUnplaced 190 373; Undo 159 854; "
    "DragToUnplaced 883 864; PinAll 558 841; ProjectSettings 934 423; Undo 60 459",
    "PanelsAndDrawers: RowAdded 193 668; DragAsOneStep 766 744; PinAll 451 159; RowSize 161 921; UndoAll 985 "
    "861",
    "PanelsAndDrawers: RowSize 988 9; Lock 766 92; RowTrims 125 38; SlideBack 412 46; Unlock 661 711; "
    "UndoAll 298 85",
    "PanelsAndDrawers: ShowStyle 298 388; PartsRenumbered 766 252; PartsPasted 342 355; UndoAll 343 604",
    "PanelsAndDrawers: ShowStyle 322 838; PartMaterial 846 197; Lock 283 306; Undo 3 648",
    "PanelsAndDrawers: ShowStyle 499 832; PartRotated 618 234; MaterialGrain 765 407; Undo 704 326",
    "PanelsAndDrawers: ShowStyle 655 309; Pin 777 727; RowAdded 897 87; UndoAll 480 814",
    "PanelsAndDrawers: ShowStyle 676 298; PartCopies 5 561; PartsPasted 835 836; UndoAll 445 679",
    "PanelsAndDrawers: ShowStyle 713 88; Pin 219 419; PartCopies 969 960; Undo 95 943",
    "PanelsAndDrawers: ShowStyle 802 507; VendorEdited 531 323; PartCopies 723 325; UndoAll 896 257",
    "PanelsAndDrawers: SlideBack 876 545; PinAll 609 33; RowCount 812 74; UndoAll 378 38",
    "PanelsAndDrawers: SlideBack 968 318; DragAsOneStep 18 759; Pin 895 230; RowCount 42 29; UndoAll 644 948",
    "PanelsAndDrawers: SlideBack 982 541; SlideBack 911 508; Pin 767 487; Lock 462 678; Undo 797 168",
    "TwoMaterialsAlike: DragAsOneStep 1 55; PartCopies 75 284; ShowStyle 57 889; Pin 891 866; RowPrice 344 "
    "341; UndoAll 538 15",
    "TwoMaterialsAlike: DragToUnplaced 584 481; Undo 104 714; ShowStyle 692 632; Redo 941 379",
    "TwoMaterialsAlike: MaterialGrain 602 84; DragToUnplaced 408 39; RowCount 242 998; UndoAll 47 684",
    "TwoMaterialsAlike: MaterialGrain 874 65; RowAdded 803 219; DragToUnplaced 776 371; RowOffCut 453 209; "
    "Undo 754 366",
    "TwoMaterialsAlike: MaterialRenamed 250 691; PartSize 335 435; ShowStyle 709 298; RowSize 346 16; Lock "
    "452 17; Undo 902 316",
    "TwoMaterialsAlike: PartAdded 381 678; PartsPasted 495 925; PartsPasted 540 530; DragAsOneStep 645 853; "
    "MaterialKerf 708 825; UndoAll 640 854",
    "TwoMaterialsAlike: PartAdded 681 847; PartSize 177 871; Pin 493 885; PartsPasted 395 810; Undo 392 858",
    "TwoMaterialsAlike: PartAdded 981 355; DragAsOneStep 313 174; ProjectSettings 87 229; UndoAll 327 990",
    "TwoMaterialsAlike: PartCopies 457 321; DragAsOneStep 344 646; ShowStyle 727 758; UnpinAll 190 8; "
    "MaterialKerf 304 738; UndoAll 813 258",
    "TwoMaterialsAlike: PartCopies 601 319; DragToUnplaced 295 617; MaterialAdded 700 313; Lock 752 384; "
    "MaterialDeleted 952 323; Unlock 306 804; UndoAll 30 578",
    "TwoMaterialsAlike: PartDeleted 656 65; ShowStyle 76 484; DragOnSheet 337 165; PartsPasted 481 766; Undo "
    "899 95",
    "TwoMaterialsAlike: PartDeleted 807 370; PartsPasted 613 204; Pin 480 868; PartsPasted 627 366; UndoAll "
    "292 33",
    "TwoMaterialsAlike: PartMaterial 293 114; Pin 817 137; PartsPasted 178 720; Undo 68 27",
    "TwoMaterialsAlike: PartsPasted 111 43; ShowStyle 426 553; MaterialGrain 289 504; RowCount 352 12; "
    "UndoAll 553 572",
    "TwoMaterialsAlike: PartsPasted 15 496; DragToUnplaced 528 740; RowsPasted 469 307; Undo 62 782",
    "TwoMaterialsAlike: PartsPasted 182 380; ShowStyle 60 652; RowSize 698 625; PartCopies 947 102; Undo 260 "
    "115",
    "TwoMaterialsAlike: PartsPasted 389 50; ShowStyle 702 736; PartsPasted 15 255; PartsPasted 465 819; "
    "UndoAll 324 840",
    "TwoMaterialsAlike: PartsPasted 415 724; PartsRenumbered 736 580; Lock 928 230; UndoAll 723 256",
    "TwoMaterialsAlike: PartsPasted 585 949; ShowStyle 645 439; PartSize 938 194; RowAdded 252 951; Undo 82 "
    "267",
    "TwoMaterialsAlike: RowThickness 704 224; ShowStyle 148 663; PartsPasted 682 866; RowThickness 985 894; "
    "Undo 250 400",
    "TwoMaterialsAlike: RowTrims 244 358; ShowStyle 833 549; DragOnSheet 46 795; RowAdded 87 31; UndoAll 990 "
    "915",
    "TwoMaterialsAlike: ShowStyle 132 645; MaterialAdded 885 693; PartSize 108 323; UndoAll 900 166",
    "TwoMaterialsAlike: ShowStyle 177 50; PartDeleted 889 609; RowsPasted 119 872; UndoAll 50 216",
    "TwoMaterialsAlike: ShowStyle 191 662; RowSize 284 502; PartDeleted 807 671; Undo 474 744",
    "TwoMaterialsAlike: ShowStyle 352 212; DragAsOneStep 847 911; PartCopies 440 464; UndoAll 493 962",
    "TwoMaterialsAlike: ShowStyle 424 20; DragOnSheet 562 72; RowAdded 946 364; Undo 711 225",
    "TwoMaterialsAlike: ShowStyle 506 566; PartsRenumbered 366 92; MaterialKerf 79 312; Undo 816 308",
    "TwoMaterialsAlike: ShowStyle 574 314; PartName 650 803; Lock 810 555; UndoAll 830 369",
    "TwoMaterialsAlike: ShowStyle 688 217; PartsRenumbered 896 726; PartsPasted 44 882; Undo 254 160",
    "TwoMaterialsAlike: ShowStyle 792 128; PartsRenumbered 374 206; Lock 88 898; UndoAll 4 838",
    "TwoMaterialsAlike: ShowStyle 88 319; RowSize 861 392; Lock 9 157; UndoAll 383 401",
    "TwoMaterialsAlike: ShowStyle 913 475; RowsPasted 475 384; PartsPasted 630 958; UndoAll 417 964",
    "TwoPricesOfOneSize: DragAsOneStep 683 491; DragOnSheet 710 370; ProjectSettings 598 377; UndoAll 450 "
    "209",
    "TwoPricesOfOneSize: DragAsOneStep 878 978; Pin 771 212; RowPrice 739 996; Undo 436 154",
    "TwoPricesOfOneSize: DragOnSheet 170 252; PinAll 806 176; Lock 723 899; Undo 423 824",
    "TwoPricesOfOneSize: DragOnSheet 20 842; PinAll 616 780; Lock 569 551; Undo 590 518",
    "TwoPricesOfOneSize: DragOnSheet 647 906; PartRotated 326 555; MaterialGrain 976 350; Undo 725 820",
    "TwoPricesOfOneSize: DragToUnplaced 111 928; DragOnSheet 327 435; MaterialAdded 996 655; PinAll 911 703; "
    "PartMaterial 794 7; UndoAll 718 24",
    "TwoPricesOfOneSize: DragToUnplaced 668 290; DragToUnplaced 959 956; Lock 858 674; UndoAll 963 129",
    "TwoPricesOfOneSize: MaterialKerf 311 746; PartMaterial 948 147; Pin 512 503; DragOnSheet 301 756; "
    "SlideBack 37 563; RowsPasted 57 988; UndoAll 603 989",
    "TwoPricesOfOneSize: MaterialKerf 54 302; ShowStyle 951 61; MaterialDeleted 909 684; RowsPasted 895 121; "
    "Undo 434 879",
    "TwoPricesOfOneSize: PartAdded 212 290; DragToUnplaced 44 784; DragOnSheet 194 268; Pin 95 949; "
    "MaterialKerf 530 219; UndoAll 754 33",
    "TwoPricesOfOneSize: PartAdded 983 24; ShowStyle 164 980; PartDeleted 202 745; PartsPasted 15 718; "
    "UndoAll 762 522",
    "TwoPricesOfOneSize: PartCopies 448 40; Pin 721 463; RowOffCut 357 720; UndoAll 342 928",
    "TwoPricesOfOneSize: PartCopies 952 858; RowTrims 489 969; Undo 401 539; DragOnSheet 880 180; RowCount "
    "441 131; UndoAll 520 334",
    "TwoPricesOfOneSize: PartMaterial 661 39; PartsPasted 181 224; Pin 917 997; MaterialGrain 476 179; "
    "UndoAll 640 126",
    "TwoPricesOfOneSize: PartRotated 158 316; PinAll 562 336; PartsPasted 228 862; Undo 30 215",
    "TwoPricesOfOneSize: PartRotated 422 173; DragOnSheet 984 784; Pin 388 16; RowsPasted 684 349; UndoAll "
    "743 881",
    "TwoPricesOfOneSize: PartRotated 536 552; Pin 891 834; PartsPasted 93 546; UndoAll 860 782",
    "TwoPricesOfOneSize: PartSize 304 389; ShowStyle 483 238; PartDeleted 404 897; PartDeleted 392 404; Undo "
    "731 35",
    "TwoPricesOfOneSize: PartsPasted 195 452; PartsRenumbered 689 640; RowOffCut 234 950; UndoAll 260 350",
    "TwoPricesOfOneSize: PartsPasted 522 721; RowSize 345 588; RowSize 184 945; DragOnSheet 248 926; Lock "
    "673 959; Undo 651 326",
    "TwoPricesOfOneSize: Pin 233 119; DragOnSheet 41 951; RowPrice 895 452; Undo 836 944",
    "TwoPricesOfOneSize: Pin 239 345; Pin 433 905; MaterialGrain 32 279; UndoAll 176 585",
    "TwoPricesOfOneSize: RowDeleted 400 353; SlideBack 425 739; ProjectSettings 253 589; Undo 130 863",
    "TwoPricesOfOneSize: RowDeleted 904 279; PartAdded 17 295; DragToUnplaced 800 611; Lock 948 861; Undo "
    "894 107",
    "TwoPricesOfOneSize: RowSize 154 618; DragToUnplaced 312 253; SlideBack 824 34; DragAsOneStep 197 927; "
    "Lock 720 100; Undo 581 498",
    "TwoPricesOfOneSize: RowThickness 352 663; PartRotated 441 134; ProjectSettings 915 432; UndoAll 441 477",
    "TwoPricesOfOneSize: RowThickness 901 321; DragAsOneStep 575 668; MaterialKerf 944 596; Undo 864 499",
    "TwoPricesOfOneSize: ShowStyle 213 261; PartsRenumbered 587 606; Lock 641 960; UndoAll 367 73",
    "TwoPricesOfOneSize: ShowStyle 324 68; DragAsOneStep 925 777; MaterialGrain 633 140; UndoAll 763 412",
    "TwoPricesOfOneSize: ShowStyle 327 115; RowPrice 118 664; RowCount 143 831; Undo 981 810",
    "TwoPricesOfOneSize: ShowStyle 473 151; MaterialRenamed 181 861; RowAdded 468 563; UndoAll 678 544",
    "TwoPricesOfOneSize: ShowStyle 48 357; PartName 879 753; Lock 609 187; Undo 997 175",
    "TwoPricesOfOneSize: ShowStyle 555 357; DragAsOneStep 71 511; PartAdded 69 886; UndoAll 919 798",
    "TwoPricesOfOneSize: ShowStyle 618 735; DragOnSheet 269 17; PartDeleted 707 403; Undo 635 880",
    "TwoPricesOfOneSize: ShowStyle 643 793; PartRotated 533 909; PartMaterial 687 417; UndoAll 890 207",
    "TwoPricesOfOneSize: ShowStyle 662 7; PartCopies 926 585; MaterialGrain 504 495; UndoAll 865 0",
    "TwoPricesOfOneSize: ShowStyle 76 908; Rerun 198 916; RowOffCut 604 643; UndoAll 309 936",
    "TwoPricesOfOneSize: ShowStyle 763 685; Rerun 23 853; Lock 179 573; UndoAll 894 623",
    "TwoPricesOfOneSize: ShowStyle 864 802; MaterialRenamed 598 704; PartSize 911 349; Undo 936 110",
    "TwoPricesOfOneSize: ShowStyle 895 968; DragAsOneStep 662 739; MaterialKerf 790 986; Undo 737 641",
    "TwoPricesOfOneSize: ShowStyle 953 128; UnitsSwitched 402 822; RowDeleted 822 753; UndoAll 843 259",
    "TwoPricesOfOneSize: SlideBack 509 628; Pin 669 518; PartAdded 0 952; Undo 700 532",
    "TwoPricesOfOneSize: SlideBack 680 795; SlideBack 11 251; Lock 97 749; UndoAll 855 661",
    "PanelsAndDrawers: Pin 892 760; DragToUnplaced 367 903; Lock 500 885; RemoveEmptyDiagram 904 406; "
    "UndoAll 941 123; RedoAll 955 998",
    "PanelsAndDrawers: HideDupes 992 505; DragToUnplaced 146 290; PartCopies 260 59; DropBack 610 653; "
    "UndoAll 973 212; RedoAll 880 882; UndoAll 573 828",
    "TwoPricesOfOneSize: PartSize 150 350; DragAsOneStep 121 570; ProjectSettings 156 3; UndoAll 255 349",
    // A material edited while locked, unlocked, the unlock undone: the locked copy that joined the library
    // kept its new name "... (1)" and its place there.
    "PanelsAndDrawers: DragAsOneStep 259 469; Lock 985 121; MaterialKerf 316 939; Unlock 597 946; Undo 172 "
    "16",
    "BacksAndShelf: Lock 476 55; MaterialGrain 55 415; Pin 889 15; Unlock 938 123; UndoAll 436 763",
    "TwoMaterialsAlike: MaterialKerf 181 495; DragOnSheet 144 394; Lock 16 875; MaterialGrain 894 698; "
    "Unlock 965 907; UndoAll 775 555",
    "BacksAndShelf: DragOnSheet 740 757; Lock 513 402; MaterialKerf 967 822; Unlock 560 467; Undo 161 854",
    "LimitedWithAnOffCut: Lock 638 489; MaterialKerf 411 710; DragOnSheet 356 402; Unlock 519 945; UndoAll "
    "124 55",
    "LimitedWithAnOffCut: RowThickness 80 581; Lock 617 382; MaterialKerf 556 189; DragAsOneStep 806 748; "
    "Unlock 806 676; Undo 368 429",
    "TwoMaterialsAlike: Lock 129 96; SlideBack 8 366; MaterialGrain 682 240; Unlock 484 225; UndoAll 467 231",
    "TwoMaterialsAlike: RowDeleted 583 884; DragOnSheet 338 597; Lock 934 504; MaterialKerf 248 456; Unlock "
    "119 568; UndoAll 194 424",
    "TwoPricesOfOneSize: Lock 657 105; MaterialKerf 594 981; DragOnSheet 347 97; Unlock 386 728; Undo 197 "
    "826",
    "TwoPricesOfOneSize: Pin 648 851; Lock 2 488; MaterialGrain 965 160; Unlock 81 405; Undo 150 277",
    "TwoPricesOfOneSize: Pin 743 869; Lock 462 866; MaterialKerf 46 948; Unlock 38 604; Undo 360 646",
    "PanelsAndDrawers: DragAsOneStep 259 469; Lock 985 121; MaterialKerf 316 939; Unlock 597 946; UndoAll "
    "172 16",
    // A locked copy renamed, then unlocked: parts on a pinned sheet and parts beside went to two materials.
    "BacksAndShelf: Lock 467 483; DragOnSheet 767 885; MaterialRenamed 8 103; Unlock 941 314; RowDeleted 862 "
    "209",
    "LimitedWithAnOffCut: Lock 659 745; MaterialRenamed 752 391; DragToUnplaced 601 149; MaterialRenamed 897 "
    "754; Unlock 994 138; Unpin 735 262",
    "TwoPricesOfOneSize: Lock 120 636; MaterialRenamed 190 773; DragAsOneStep 700 26; Unlock 845 124; Unpin "
    "751 719",
    "BacksAndShelf: DragAsOneStep 439 313; Lock 198 201; MaterialRenamed 420 48; Unlock 333 352; Lock 999 "
    "736; SaveAndReopen 654 746",
    // Two locked copies renamed alike: the printouts mixed their sheets by size and waste, not by letter.
    "LimitedWithAnOffCut: Lock 148 319; MaterialRenamed 970 78; MaterialRenamed 47 593",
    "LimitedWithAnOffCut: Lock 603 649; MaterialRenamed 451 697; MaterialRenamed 776 542",
    "TwoMaterialsAlike: Lock 498 633; MaterialRenamed 932 74; MaterialRenamed 483 939",
    "TwoPricesOfOneSize: Lock 761 795; MaterialRenamed 790 705; MaterialRenamed 871 340",
    // Sheets of one stock under two letters (a locked row made thicker): the printouts counted them as one
    // run.
    "PanelsAndDrawers: Lock 409 740; DragOnSheet 157 628; MaterialGrain 781 408; RowThickness 722 807; "
    "Unlock 515 432; PartAdded 666 548",
    // A style shown between an undo and a redo: the second redo after an undo dropped it, the first kept it.
    "BacksAndShelf: PinAll 765 499; Undo 858 730; ShowStyle 498 776; Redo 892 501",
    "LimitedWithAnOffCut: Pin 681 10; ShowStyle 89 842; Undo 228 589; Redo 753 204",
    "PanelsAndDrawers: PartRotated 423 338; ShowStyle 316 424; Undo 680 461; Redo 163 182",
    "LimitedWithAnOffCut: PinAll 609 463; ShowStyle 973 637; Undo 409 856; Redo 720 930",
    // A part edit unpinning two sheets of a row made thicker while locked: the second went to the target of
    // the row's thickness, and its own target kept it pinned, shown with none of its copies counted.
    "BacksAndShelf: Lock 188 752; MaterialGrain 632 73; RowThickness 684 46; PinAll 772 598; Unlock 722 501; "
    "DragAsOneStep 616 599; PartAdded 404 271; PartName 429 804",
    // Saved and reopened unlocked: two pinned sheets alike came back in the order they were pinned, not as
    // shown (Left from B1 to B2); with the only sheet in stock pinned, the copies left lost "Insufficient
    // inventory" for "Stock thickness/inventory", and the part all on the pinned sheet was given it too.
    "TwoPricesOfOneSize: SlideBack 2 0; PartRotated 2 0; SaveAndReopen 0 0",
    "TwoPricesOfOneSize: RowThickness 1 2; RowThickness 2 2; Pin 1 0; SaveAndReopen 0 0",
    // A sheet pinned by a drag, first of its target, reopened after a run put an unpinned sheet before it:
    // its number among all its target's sheets is the unpinned ones' too; among the pinned it kept its place.
    "LimitedWithAnOffCut: PartMaterial 979 374; PartSize 145 214; DragAsOneStep 150 560; SaveAndReopen 227 876",
    // The same with the vendor of a sheet the reopen's run worked out anew.
    "TwoPricesOfOneSize: PartCopies 696 689; DragAsOneStep 977 120; SaveAndReopen 547 440",
    // The last part of a material deleted and its empty pinned sheet unpinned: its target kept its letter,
    // which the reopen gave the next material.
    "TwoPricesOfOneSize: Pin 257 425; DragToUnplaced 420 988; PartDeleted 293 268; Unpin 50 284; "
    "SaveAndReopen 254 658",
    // The same with the empty pinned sheet removed, and with that undone and done again.
    "TwoPricesOfOneSize: Pin 257 425; DragToUnplaced 420 988; PartDeleted 293 268; RemoveEmptyDiagram 50 284; "
    "SaveAndReopen 254 658",
    "TwoPricesOfOneSize: Pin 257 425; DragToUnplaced 420 988; PartDeleted 293 268; RemoveEmptyDiagram 50 284; "
    "UndoAll 1 1; RedoAll 1 1; SaveAndReopen 254 658",
    // The open's run placed one copy fewer than the run before the save, as a rerun does: the reasons
    // follow the sheets worked out anew.
    "LimitedWithAnOffCut: PartMaterial 473 370; PartAdded 156 118; DragAsOneStep 352 750; SaveAndReopen 880 97",
    // A locked project's row made thicker, a sheet pinned on it, unlocked,
    // and another part put on that row's thickness: the row under two
    // targets was two lines of the B.O.M. and the Cost Summary, each priced
    // on its own.
    "BacksAndShelf: Lock 284 30; HideDupes 931 542; RowThickness 235 995; Pin 730 552; Unlock 22 395; "
    "RowDeleted 0 0; PartMaterial 0 2; RowPrice 0 199",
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
std::string RowName(const ::testing::TestParamInfo<const char*>& row)
{
    return "Row" + std::to_string(row.index + 1);
}

INSTANTIATE_TEST_SUITE_P(Rows, ShrunkEditSequencesTest, ::testing::ValuesIn(kShrunkSequences), RowName);

// Sequences that read the materials library anew, before or after steps
// made on the load before: pinned sheets, sheets edited by hand and the
// records undo puts back must all name the library's materials and rows of
// now, at their prices.
const char* const kSequencesOverALibraryReadAnew[] = {
    // A pinned sheet, and a sheet edited by hand, keep the row of the load
    // before at its price.
    "TwoPricesOfOneSize: Pin 861 829; MaterialsFolderMoved 114 70",
    "LimitedWithAnOffCut: DragToUnplaced 563 277; MaterialsFolderMoved 867 27",
    "PanelsAndDrawers: SlideBack 864 536; MaterialsFolderMoved 868 980",
    // A row pinned in each load, each giving it an identity of its own.
    "LimitedWithAnOffCut: DragToUnplaced 563 277; RemoveEmptyDiagram 180 833; RowSize 610 523; "
    "MaterialsFolderMoved 867 27; SlideBack 739 777; MaterialsFolderBack 528 24",
    "LimitedWithAnOffCut: MaterialsFolderMoved 741 658; Pin 473 540; MaterialsFolderBack 190 357",
    // Undone across a load: the sheets of before do not come back.
    "TwoPricesOfOneSize: Pin 223 391; Lock 11 991; MaterialsFolderMoved 437 838; UndoAll 844 135",
    // The pin's undo after the folder's: the sheets stay cut from the first
    // load's material; a price edited then reaches no sheet, and more
    // copies of the Shelf give it a target of its own.
    "BacksAndShelf: Pin 0 0; MaterialsFolderMoved 0 0; Undo 0 0; Undo 0 0; RowPrice 0 5; PartCopies 1 1",
    "BacksAndShelf: MaterialsFolderMoved 0 0; Pin 0 0; Undo 0 0; Undo 0 0; Redo 0 0; Redo 0 0",
    "BacksAndShelf: DragOnSheet 0 0; MaterialsFolderMoved 0 0; UndoAll 0 0",
    // The lock's undo puts the parts back on the old load's materials.
    "BacksAndShelf: Lock 0 0; MaterialsFolderMoved 0 0; Undo 0 0; Undo 0 0",
    // A grid edit undone after a reload: the Shelf on a second material,
    // lettered B1.
    "BacksAndShelf: PartCopies 1 1; MaterialsFolderMoved 0 0; Undo 0 0; Undo 0 0",
    "PanelsAndDrawers: PartDeleted 48 479; MaterialsFolderMoved 41 718; UndoAll 499 605",
    // A material renamed or edited, the folder changed, both undone: the
    // edit's undo acts on the library's material of now, read anew.
    "BacksAndShelf: MaterialRenamed 147 346; MaterialsFolderMoved 923 502; UndoAll 165 987",
    "BacksAndShelf: MaterialRenamed 328 127; MaterialsFolderMoved 601 274; UndoAll 998 333",
    "BacksAndShelf: MaterialRenamed 40 322; MaterialsFolderMoved 6 296; UndoAll 261 270",
    "LimitedWithAnOffCut: MaterialRenamed 816 103; MaterialsFolderMoved 352 460; UndoAll 208 691",
    "LimitedWithAnOffCut: MaterialRenamed 994 346; MaterialsFolderMoved 348 585; UndoAll 687 821",
    "PanelsAndDrawers: MaterialRenamed 209 379; MaterialsFolderMoved 551 586; UndoAll 797 614",
    "PanelsAndDrawers: MaterialsFolderMoved 404 959; MaterialRenamed 375 345; "
    "MaterialsFolderBack 621 790; UndoAll 474 446",
    "TwoMaterialsAlike: MaterialKerf 619 431; MaterialsFolderMoved 708 669; UndoAll 423 751",
    "TwoMaterialsAlike: MaterialRenamed 713 12; MaterialsFolderMoved 166 585; UndoAll 49 369",
    "TwoPricesOfOneSize: MaterialRenamed 75 180; MaterialsFolderMoved 402 73; UndoAll 317 600",
    // A material whose kerf or grain was edited, cut by hand or pinned, the
    // folder changed: the other library holds it with the cutting data of
    // its file, so the sheets keep it under a name of its own there; the
    // change undone, it is the library's material again, not a "... (1)".
    "TwoMaterialsAlike: PartCopies 65 654; SlideBack 502 920; MaterialKerf 748 794; "
    "MaterialsFolderMoved 396 912; Undo 585 946",
    "TwoPricesOfOneSize: DragOnSheet 962 641; MaterialGrain 944 418; MaterialsFolderMoved 407 893; "
    "Undo 647 734",
    "BacksAndShelf: DragOnSheet 10 506; MaterialGrain 890 659; MaterialsFolderMoved 442 412; "
    "Undo 591 681",
    "BacksAndShelf: DragOnSheet 410 432; MaterialsFolderMoved 576 725; PartName 662 85; Undo 528 181; "
    "Undo 734 910; MaterialGrain 801 215; MaterialsFolderBack 856 913; Undo 131 268",
    "BacksAndShelf: MaterialGrain 710 568; DragToUnplaced 256 996; MaterialGrain 431 275; "
    "MaterialGrain 557 498; MaterialsFolderMoved 225 223; Undo 591 320",
    "BacksAndShelf: MaterialKerf 403 15; Pin 500 731; MaterialsFolderMoved 469 912; UndoAll 862 181",
    "BacksAndShelf: Pin 908 681; MaterialGrain 922 350; MaterialsFolderMoved 297 590; UndoAll 914 827",
    "LimitedWithAnOffCut: DragAsOneStep 45 493; MaterialGrain 599 531; MaterialsFolderMoved 56 614; "
    "UndoAll 195 923",
    "TwoMaterialsAlike: MaterialGrain 576 482; MaterialsFolderMoved 676 295; Pin 144 243; "
    "MaterialsFolderBack 767 783; UndoAll 860 62",
    "TwoMaterialsAlike: MaterialKerf 45 71; SlideBack 191 987; MaterialsFolderMoved 179 249; Undo 34 882",
    // A locked project's own copy renamed: its undo names the copy, not the
    // library's material of the same identity.
    "TwoPricesOfOneSize: Lock 28 569; MaterialRenamed 2 233; Undo 151 780",
    "BacksAndShelf: Lock 15 576; MaterialRenamed 169 938; Undo 212 177",
    "PanelsAndDrawers: Lock 677 45; MaterialRenamed 999 718; UndoAll 34 27",
    // A sheet pinned or edited by hand on a row the library read anew does not
    // hold (a row edited, added or pasted before): it stands on a row of the
    // library's own of the same values, not on the row of the load before.
    "BacksAndShelf: RowTrims 491 172; SlideBack 418 88; MaterialsFolderMoved 749 228",
    "BacksAndShelf: RowTrims 663 169; Pin 427 531; MaterialsFolderMoved 441 281",
    "BacksAndShelf: RowsPasted 632 631; RowPrice 392 138; Pin 58 937; MaterialsFolderMoved 21 628",
    "LimitedWithAnOffCut: RowAdded 144 243; DragAsOneStep 837 95; MaterialsFolderMoved 914 369",
    "LimitedWithAnOffCut: RowSize 364 509; DragAsOneStep 151 17; MaterialsFolderMoved 249 245",
    "LimitedWithAnOffCut: RowSize 458 351; DragAsOneStep 859 601; MaterialsFolderMoved 441 697",
    "LimitedWithAnOffCut: RowSize 498 581; DragToUnplaced 928 426; MaterialsFolderMoved 520 541",
    "LimitedWithAnOffCut: RowSize 647 771; SlideBack 100 56; MaterialsFolderMoved 634 531",
    "LimitedWithAnOffCut: RowsPasted 577 818; RowSize 416 593; PartAdded 630 418; SlideBack 687 784; "
    "MaterialsFolderMoved 510 933",
    "PanelsAndDrawers: DragAsOneStep 571 560; Lock 178 845; MaterialsFolderMoved 2 968; RowSize 5 896; "
    "Unlock 292 79; MaterialsFolderBack 515 226",
    "PanelsAndDrawers: RowAdded 232 7; DragAsOneStep 289 420; MaterialsFolderMoved 386 27",
    "PanelsAndDrawers: RowSize 126 398; DragOnSheet 636 271; MaterialsFolderMoved 201 747",
    "PanelsAndDrawers: RowSize 379 122; DragToUnplaced 400 360; MaterialsFolderMoved 190 448",
    "PanelsAndDrawers: RowThickness 589 417; MaterialsFolderMoved 934 584; DragOnSheet 713 476; "
    "MaterialsFolderBack 53 661",
    "PanelsAndDrawers: RowTrims 196 182; PinAll 822 667; MaterialsFolderMoved 58 51",
    "PanelsAndDrawers: RowTrims 41 455; Pin 780 981; MaterialsFolderMoved 890 789",
    "TwoMaterialsAlike: PartSize 190 639; RowSize 235 864; DragToUnplaced 565 968; "
    "MaterialsFolderMoved 597 257",
    "TwoMaterialsAlike: PartSize 191 213; PartsPasted 152 517; RowSize 826 561; HideDupes 845 771; "
    "DragOnSheet 29 916; MaterialsFolderMoved 523 263",
    "TwoMaterialsAlike: PartSize 729 143; RowSize 689 167; PartRotated 424 65; "
    "MaterialsFolderMoved 148 926",
    "TwoMaterialsAlike: RowDeleted 297 825; Pin 412 423; Undo 949 668; RowAdded 388 654; "
    "DragToUnplaced 143 206; MaterialsFolderMoved 967 60",
    "TwoMaterialsAlike: RowSize 109 873; DragToUnplaced 544 951; MaterialsFolderMoved 410 642",
    "TwoMaterialsAlike: RowSize 336 834; Pin 870 925; MaterialsFolderMoved 903 29",
    "TwoMaterialsAlike: RowSize 582 284; DragOnSheet 949 920; MaterialsFolderMoved 245 293",
    "TwoMaterialsAlike: RowTrims 307 233; PinAll 571 18; MaterialsFolderMoved 594 463",
    "TwoMaterialsAlike: RowTrims 351 746; DragToUnplaced 716 77; MaterialsFolderMoved 543 167",
    "TwoMaterialsAlike: RowTrims 38 814; DragOnSheet 949 304; MaterialsFolderMoved 301 297",
    "TwoMaterialsAlike: RowTrims 402 430; PinAll 529 46; MaterialsFolderMoved 280 29",
    "TwoMaterialsAlike: RowTrims 405 530; MaterialGrain 653 558; MaterialGrain 837 156; Pin 635 716; "
    "MaterialsFolderMoved 937 958",
    "TwoMaterialsAlike: RowTrims 548 335; DragAsOneStep 697 313; MaterialsFolderMoved 108 376",
    "TwoMaterialsAlike: RowTrims 892 527; DragToUnplaced 321 459; MaterialsFolderMoved 691 969",
    "TwoPricesOfOneSize: DragToUnplaced 507 683; RowSize 661 852; DragOnSheet 17 393; "
    "MaterialsFolderMoved 165 106",
    "TwoPricesOfOneSize: MaterialDeleted 135 29; RowSize 372 140; DragToUnplaced 770 80; "
    "MaterialsFolderMoved 469 592",
    "TwoPricesOfOneSize: MaterialsFolderMoved 576 30; RowSize 193 800; PinAll 657 436; "
    "MaterialsFolderBack 988 81",
    "TwoPricesOfOneSize: PartCopies 856 178; MaterialsFolderMoved 566 260; Undo 78 261; "
    "RowSize 416 711; DragAsOneStep 104 676; MaterialsFolderMoved 851 739",
    "TwoPricesOfOneSize: RowAdded 781 364; Pin 480 776; MaterialsFolderMoved 919 244",
    "TwoPricesOfOneSize: RowSize 923 267; PinAll 585 415; MaterialsFolderMoved 184 769",
    "TwoPricesOfOneSize: RowTrims 217 489; SlideBack 354 246; MaterialsFolderMoved 857 441",
    "TwoPricesOfOneSize: RowTrims 835 825; Pin 361 543; MaterialsFolderMoved 38 142",
    "TwoPricesOfOneSize: RowsPasted 282 688; DragToUnplaced 872 611; DragAsOneStep 692 979; "
    "MaterialsFolderMoved 836 548",
    // A stock-row edit or delete undone or redone after the library was read
    // anew acts on the library's material and rows of now.
    "BacksAndShelf: RowSize 513 365; MaterialsFolderMoved 961 707; UndoAll 586 241",
    "LimitedWithAnOffCut: RowCount 725 979; MaterialsFolderMoved 143 377; UndoAll 160 42",
    "LimitedWithAnOffCut: RowDeleted 195 776; MaterialsFolderMoved 210 240; UndoAll 328 51",
    "LimitedWithAnOffCut: RowDeleted 272 618; MaterialsFolderMoved 793 28; UndoAll 707 324",
    "LimitedWithAnOffCut: RowPrice 734 547; MaterialsFolderMoved 707 916; UndoAll 719 454",
    "LimitedWithAnOffCut: RowSize 836 867; MaterialsFolderMoved 228 536; UndoAll 75 425",
    "LimitedWithAnOffCut: RowTrims 831 31; MaterialsFolderMoved 933 173; UndoAll 21 778",
    "TwoMaterialsAlike: RowCount 713 493; RowOffCut 275 381; MaterialsFolderMoved 853 673; "
    "UndoAll 931 821",
    "TwoMaterialsAlike: RowDeleted 166 431; MaterialsFolderMoved 801 341; UndoAll 627 702",
    "TwoMaterialsAlike: RowDeleted 306 461; MaterialsFolderMoved 770 239; UndoAll 119 786",
    "TwoMaterialsAlike: RowPrice 702 639; MaterialsFolderMoved 550 634; UndoAll 379 164",
    "TwoMaterialsAlike: RowSize 35 14; MaterialsFolderMoved 101 355; UndoAll 352 956",
    "TwoPricesOfOneSize: RowPrice 298 788; MaterialsFolderMoved 782 796; UndoAll 218 38",
    // Rows added or pasted: the undo takes the library's row of now out, the
    // redo puts the row back into the library's material of now; the row
    // is found by the identity the command gave it, which the library
    // stored with it, even when an undone price edit left other values on
    // the row the command took.
    "LimitedWithAnOffCut: RowAdded 144 243; MaterialsFolderMoved 0 0; UndoAll 0 0",
    "LimitedWithAnOffCut: RowAdded 930 801; MaterialsFolderMoved 638 170; UndoAll 51 760",
    "TwoPricesOfOneSize: RowAdded 781 364; MaterialsFolderMoved 0 0; UndoAll 0 0; RedoAll 0 0",
    "TwoPricesOfOneSize: RowsPasted 345 680; MaterialsFolderMoved 770 604; UndoAll 763 561",
    "TwoPricesOfOneSize: RowsPasted 0 0; RowPrice 0 1; MaterialsFolderMoved 0 0; UndoAll 0 0; "
    "RedoAll 0 0",
    "TwoPricesOfOneSize: RowsPasted 0 0; RowPrice 2 3; MaterialsFolderMoved 0 0; UndoAll 0 0; "
    "RedoAll 0 0",
    // A row pasted into a locked project's own copy of a material stays the
    // copy's to take out.
    "TwoPricesOfOneSize: Lock 321 82; RowsPasted 880 900; MaterialsFolderMoved 266 485; UndoAll 175 424",
    // Redone after the library was read anew from a file that never held
    // the row's identity: the row of now is found by its values and place.
    "LimitedWithAnOffCut: MaterialsFolderMoved 0 0; RowDeleted 195 776; UndoAll 0 0; RedoAll 0 0",
    "TwoMaterialsAlike: MaterialsFolderMoved 0 0; RowSize 35 14; UndoAll 0 0; RedoAll 0 0",
    // A thickness edit undone so: the parts of the thickness before find
    // their stock again.
    "BacksAndShelf: RowThickness 639 61; MaterialsFolderMoved 806 70; UndoAll 64 124",
    "PanelsAndDrawers: RowThickness 277 438; MaterialsFolderMoved 414 724; UndoAll 438 108",
    "TwoPricesOfOneSize: RowThickness 160 264; MaterialsFolderMoved 577 457; UndoAll 510 25",
    "TwoPricesOfOneSize: RowThickness 65 825; MaterialsFolderMoved 611 77; UndoAll 356 407",
    "TwoPricesOfOneSize: RowThickness 985 656; MaterialsFolderMoved 331 539; UndoAll 668 781",
    // Mended once the material commands and the stock-row commands
    // both followed the library of now (found by the long runs from seeds
    // 98000001 and 100000001).
    "BacksAndShelf: RowSize 706 822; DragOnSheet 38 460; MaterialsFolderMoved 96 774",
    "BacksAndShelf: RowSize 860 446; DragAsOneStep 710 957; MaterialsFolderMoved 64 800",
    "BacksAndShelf: RowTrims 176 334; Pin 431 941; MaterialsFolderMoved 992 265",
    "BacksAndShelf: RowTrims 41 629; DragOnSheet 339 230; MaterialsFolderMoved 145 490",
    "BacksAndShelf: RowTrims 901 760; DragToUnplaced 31 860; MaterialsFolderMoved 569 798",
    "LimitedWithAnOffCut: HideDupes 375 492; RowSize 512 338; MaterialsFolderMoved 964 50; "
    "SlideBack 129 758; MaterialsFolderBack 91 731",
    "LimitedWithAnOffCut: RowAdded 78 43; DragToUnplaced 502 398; MaterialsFolderMoved 907 428",
    "LimitedWithAnOffCut: RowDeleted 132 970; MaterialsFolderMoved 120 84; UndoAll 689 624",
    "LimitedWithAnOffCut: RowDeleted 406 305; MaterialsFolderMoved 715 111; UndoAll 212 698",
    "LimitedWithAnOffCut: RowSize 508 306; RowsPasted 404 47; PartSize 217 958; Pin 779 102; "
    "MaterialsFolderMoved 89 245",
    "LimitedWithAnOffCut: RowSize 772 101; DragOnSheet 87 443; MaterialsFolderMoved 460 778",
    "LimitedWithAnOffCut: RowSize 806 851; PinAll 851 314; MaterialsFolderMoved 805 790",
    "LimitedWithAnOffCut: RowTrims 994 56; PinAll 178 326; MaterialsFolderMoved 107 779",
    "PanelsAndDrawers: RowSize 348 377; DragOnSheet 123 622; MaterialsFolderMoved 490 333",
    "PanelsAndDrawers: RowThickness 645 401; MaterialsFolderMoved 60 513; DragOnSheet 472 631; "
    "MaterialsFolderBack 291 616",
    "TwoMaterialsAlike: RowDeleted 0 174; RowSize 718 273; MaterialsFolderMoved 777 963; "
    "SlideBack 634 954; MaterialsFolderBack 538 331",
    "TwoMaterialsAlike: RowDeleted 155 484; MaterialsFolderMoved 639 232; UndoAll 107 154",
    "TwoMaterialsAlike: RowDeleted 257 828; MaterialsFolderMoved 999 350; PinAll 220 122; "
    "MaterialsFolderBack 310 729",
    "TwoMaterialsAlike: RowDeleted 97 237; RowTrims 689 836; DragAsOneStep 505 470; "
    "MaterialsFolderMoved 327 772",
    "TwoMaterialsAlike: RowsPasted 346 187; RowPrice 277 252; Pin 229 872; MaterialsFolderMoved 845 924",
    "TwoPricesOfOneSize: RowAdded 761 653; MaterialsFolderMoved 256 702; UndoAll 693 613",
    "TwoPricesOfOneSize: RowSize 168 425; MaterialsFolderMoved 828 509; UndoAll 505 805",
    "TwoPricesOfOneSize: RowSize 764 479; MaterialsFolderMoved 336 454; UndoAll 566 118",
    "TwoPricesOfOneSize: RowThickness 50 170; PartAdded 543 305; PinAll 829 12; "
    "MaterialsFolderMoved 281 280",
    "TwoMaterialsAlike: MaterialKerf 531 864; MaterialsFolderMoved 993 9; UndoAll 743 773",
    "BacksAndShelf: MaterialRenamed 819 547; MaterialsFolderMoved 38 390; UndoAll 369 943",
    "PanelsAndDrawers: MaterialKerf 837 191; SlideBack 425 957; MaterialsFolderMoved 703 740; "
    "Undo 24 843",
    // The sheets shown before a folder change come back with its undo, on
    // the library's materials and rows of now, as do a hand edit's.
    "BacksAndShelf: DragToUnplaced 802 219; ShowStyle 775 740; Undo 531 398; ShowStyle 37 115; "
    "MaterialsFolderMoved 726 36; UndoAll 650 524",
    "LimitedWithAnOffCut: DragToUnplaced 138 36; Undo 639 955; DragOnSheet 839 131; "
    "MaterialsFolderMoved 678 861; UndoAll 166 628",
    "LimitedWithAnOffCut: PartRotated 887 512; DragAsOneStep 401 38; PartMaterial 470 995; "
    "MaterialsFolderMoved 880 368; UndoAll 22 304",
    "PanelsAndDrawers: MaterialsFolderMoved 947 357; PartsPasted 777 774; DragOnSheet 138 601; "
    "MaterialsFolderBack 592 665; UndoAll 542 162",
    "TwoMaterialsAlike: MaterialGrain 940 29; DragOnSheet 300 993; MaterialGrain 890 925; Undo 183 229; "
    "MaterialsFolderMoved 511 152; Undo 857 967",
    "TwoMaterialsAlike: ShowStyle 570 736; DragOnSheet 41 550; MaterialsFolderMoved 416 417; "
    "UndoAll 673 942",
    "TwoPricesOfOneSize: ShowStyle 453 980; MaterialRenamed 936 731; MaterialsFolderMoved 124 46; "
    "Undo 822 87",
    "TwoPricesOfOneSize: ShowStyle 474 379; SlideBack 730 273; MaterialsFolderMoved 987 200; "
    "Undo 392 106",
    "TwoPricesOfOneSize: ShowStyle 810 524; VendorEdited 133 429; MaterialsFolderMoved 468 877; "
    "Undo 884 936",
    "PanelsAndDrawers: PartCopies 76 90; MaterialRenamed 130 495; MaterialsFolderMoved 460 316; "
    "UndoAll 731 594",
    "TwoMaterialsAlike: SlideBack 666 533; PinAll 578 83; MaterialGrain 827 945; "
    "MaterialsFolderMoved 572 621; UndoAll 529 385",
    "BacksAndShelf: PartRotated 932 657; PinAll 695 502; MaterialsFolderMoved 289 571; Undo 364 575",
    "LimitedWithAnOffCut: DragOnSheet 523 475; SlideBack 302 917; Pin 188 417; "
    "MaterialsFolderMoved 594 275; UndoAll 215 962",
    "PanelsAndDrawers: PartsPasted 115 174; PartsRenumbered 730 515; MaterialsFolderMoved 37 457; "
    "UndoAll 433 542",
    "TwoPricesOfOneSize: Pin 656 529; PinAll 136 657; MaterialsFolderMoved 163 59; UndoAll 58 253",
    "TwoPricesOfOneSize: ShowStyle 668 764; SlideBack 301 628; MaterialsFolderMoved 186 500; "
    "UndoAll 717 459",
    "TwoPricesOfOneSize: DragAsOneStep 968 79; SlideBack 722 138; MaterialsFolderMoved 772 688; "
    "UndoAll 859 986",
    "LimitedWithAnOffCut: ShowStyle 265 405; SlideBack 453 617; MaterialsFolderMoved 606 708; "
    "UndoAll 401 203",
    "TwoPricesOfOneSize: PartAdded 182 67; DragAsOneStep 962 611; MaterialsFolderMoved 278 133; "
    "UndoAll 122 751",
    "TwoPricesOfOneSize: ShowStyle 901 242; Pin 923 499; MaterialsFolderMoved 615 387; Undo 353 885",
    "PanelsAndDrawers: ShowStyle 282 314; PartsRenumbered 873 731; MaterialsFolderMoved 804 299; "
    "Undo 216 528",
    "PanelsAndDrawers: DragAsOneStep 238 387; DragToUnplaced 571 105; MaterialsFolderMoved 204 95; "
    "UndoAll 645 349",
    "LimitedWithAnOffCut: ShowStyle 118 657; DragAsOneStep 497 194; MaterialsFolderMoved 980 158; "
    "Undo 869 324",
    "LimitedWithAnOffCut: RowDeleted 504 267; PinAll 465 280; MaterialsFolderMoved 589 302; "
    "UndoAll 452 266",
    "TwoPricesOfOneSize: Pin 689 576; DragOnSheet 890 40; MaterialsFolderMoved 494 192; UndoAll 328 548",
    "LimitedWithAnOffCut: Pin 792 844; PartsPasted 158 959; PartRotated 369 402; Pin 979 81; "
    "MaterialsFolderMoved 13 929; UndoAll 893 194",
    "TwoMaterialsAlike: ShowStyle 943 758; PartName 174 565; MaterialsFolderMoved 155 222; "
    "UndoAll 97 719",
    "TwoMaterialsAlike: PartCopies 173 626; ShowStyle 390 850; MaterialKerf 715 785; "
    "MaterialsFolderMoved 105 549; Undo 371 919",
    "PanelsAndDrawers: PartCopies 467 740; MaterialRenamed 964 586; MaterialsFolderMoved 376 60; "
    "UndoAll 340 785",
    "PanelsAndDrawers: ShowStyle 549 374; DragToUnplaced 700 271; MaterialsFolderMoved 67 701; "
    "UndoAll 157 25",
    "TwoPricesOfOneSize: PinAll 582 318; PartAdded 571 688; Pin 52 2; MaterialKerf 514 509; "
    "MaterialsFolderMoved 289 992; UndoAll 776 27",
    "TwoPricesOfOneSize: DragOnSheet 719 519; DragToUnplaced 144 214; MaterialGrain 912 51; "
    "MaterialsFolderMoved 748 991; UndoAll 11 457",
    "BacksAndShelf: PartRotated 889 815; PinAll 408 45; MaterialsFolderMoved 261 153; UndoAll 224 466",
    "PanelsAndDrawers: PartCopies 933 159; PartRotated 350 145; MaterialGrain 741 215; "
    "MaterialsFolderMoved 812 60; UndoAll 205 82",
    "LimitedWithAnOffCut: PartDeleted 618 469; RowDeleted 882 844; DragToUnplaced 529 882; "
    "MaterialsFolderMoved 712 109; UndoAll 775 772",
    "TwoPricesOfOneSize: PartCopies 716 67; MaterialRenamed 801 607; MaterialsFolderMoved 394 932; "
    "UndoAll 580 459",
    "BacksAndShelf: DragToUnplaced 203 634; DragOnSheet 410 214; MaterialKerf 395 341; "
    "MaterialsFolderMoved 355 686; UndoAll 487 981",
    "TwoMaterialsAlike: PartsPasted 489 856; PartsRenumbered 542 870; MaterialsFolderMoved 456 655; "
    "UndoAll 103 975",
    "LimitedWithAnOffCut: PartAdded 937 277; MaterialRenamed 725 122; DragToUnplaced 661 255; "
    "PartRotated 482 201; DragOnSheet 615 336; Pin 331 726; MaterialsFolderMoved 803 524; Undo 855 161",
    "PanelsAndDrawers: MaterialsFolderMoved 228 216; ShowStyle 922 897; DragOnSheet 470 240; "
    "MaterialsFolderBack 605 9; UndoAll 906 89",
    "TwoPricesOfOneSize: PartsPasted 846 246; Pin 439 961; PinAll 701 11; MaterialsFolderMoved 924 574; "
    "Undo 843 597",
    "TwoPricesOfOneSize: DragAsOneStep 236 67; DragAsOneStep 422 482; MaterialsFolderMoved 728 397; "
    "UndoAll 181 932",
    "LimitedWithAnOffCut: MaterialsFolderMoved 322 974; DragOnSheet 463 245; PinAll 266 996; "
    "MaterialsFolderBack 666 118; UndoAll 467 344",
    "LimitedWithAnOffCut: ShowStyle 642 770; DragAsOneStep 471 205; MaterialsFolderMoved 250 846; "
    "UndoAll 67 544",
    "TwoPricesOfOneSize: MaterialsFolderMoved 891 249; DragOnSheet 269 777; SlideBack 200 61; "
    "MaterialsFolderBack 585 264; UndoAll 6 480",
    "TwoPricesOfOneSize: PartDeleted 792 530; ShowStyle 772 38; RowPrice 648 44; "
    "MaterialsFolderMoved 516 551; Undo 327 188",
    "TwoMaterialsAlike: PartsPasted 800 663; RowTrims 902 74; Pin 623 740; MaterialsFolderMoved 39 293; "
    "UndoAll 492 81",
    // A material cut by hand that joined the library of now is the
    // library's: a hand edit's undo puts its sheets back as they were.
    "LimitedWithAnOffCut: MaterialRenamed 546 760; MaterialsFolderMoved 785 705; "
    "DragToUnplaced 940 433; RowThickness 460 51; DropBack 982 340; DragToUnplaced 340 347; Undo 76 330",
    "TwoPricesOfOneSize: DragToUnplaced 306 585; MaterialGrain 603 167; MaterialsFolderMoved 0 383; "
    "RemoveEmptyDiagram 440 971; Undo 304 506; Redo 267 933",
    "BacksAndShelf: MaterialRenamed 518 35; HideDupes 825 926; MaterialsFolderMoved 114 267; "
    "PartsPasted 804 592; DragToUnplaced 214 372; DragToUnplaced 144 824; DragAsOneStep 723 875; "
    "Undo 454 183",
    "LimitedWithAnOffCut: RowThickness 676 828; HideDupes 971 821; MaterialGrain 615 615; "
    "DropBack 484 857; MaterialRenamed 146 397; MaterialsFolderMoved 39 787; PartSize 820 831; "
    "DragAsOneStep 534 848; PinAll 649 721; Undo 91 911",
    "LimitedWithAnOffCut: PartsPasted 557 386; MaterialRenamed 28 258; MaterialsFolderMoved 872 685; "
    "DragToUnplaced 677 505; DragOnSheet 771 276; Rerun 996 394; DragOnSheet 157 129; Undo 716 67",
    "LimitedWithAnOffCut: MaterialGrain 289 90; DragAsOneStep 939 362; MaterialsFolderMoved 705 855; "
    "RowCount 32 868; PinAll 582 594; DropBack 517 292; Undo 993 358",
    // A rename redone after the folder change was redone: the library stored
    // there holds the material without the identity the command took.
    "LimitedWithAnOffCut: MaterialsFolderMoved 943 195; MaterialRenamed 986 887; UndoAll 459 384; "
    "RedoAll 367 227",
    // A material that joined the other folder's library joins it in the same
    // place when the folder change is redone; a sheet's row of now is found
    // by identity or by its place, whatever size the row of before was left at.
    "TwoPricesOfOneSize: MaterialGrain 137 6; PinAll 702 442; MaterialsFolderMoved 308 321; "
    "Undo 873 890; Redo 608 52",
    "TwoMaterialsAlike: DragToUnplaced 555 820; MaterialGrain 135 796; MaterialsFolderMoved 464 81; "
    "Undo 819 730; Redo 514 732",
    "TwoPricesOfOneSize: DragAsOneStep 260 72; RowDeleted 765 577; UnpinAll 270 577; RowSize 338 729; "
    "MaterialsFolderMoved 250 231; UndoAll 934 659",
    "TwoMaterialsAlike: DragToUnplaced 676 304; RowAdded 371 678; Rerun 501 882; Undo 406 104; "
    "SlideBack 57 626; DragToUnplaced 941 187; Unpin 800 523; RowSize 700 449; "
    "MaterialsFolderMoved 193 26; UndoAll 32 587",
    // Found by the long run from seed 107000001.
    "TwoMaterialsAlike: ShowStyle 17 338; PartsPasted 855 34; RowThickness 570 888; "
    "MaterialsFolderMoved 123 622; UndoAll 236 415",
    "TwoMaterialsAlike: DragToUnplaced 463 345; PartMaterial 689 693; Undo 424 618; RowThickness 87 80; "
    "MaterialGrain 315 319; MaterialsFolderMoved 624 127; UndoAll 355 549",
    "LimitedWithAnOffCut: DragOnSheet 8 431; MaterialGrain 544 494; MaterialsFolderMoved 321 560; "
    "Undo 852 558; Redo 298 771",
    "PanelsAndDrawers: PartMaterial 62 186; ShowStyle 114 531; DragOnSheet 699 78; "
    "PartMaterial 113 230; RowTrims 431 844; MaterialsFolderMoved 67 663; UndoAll 146 2",
    "TwoPricesOfOneSize: MaterialRenamed 707 295; MaterialsFolderMoved 988 253; PartSize 756 971; "
    "DragOnSheet 829 741; Undo 541 338; Redo 348 271",
    "PanelsAndDrawers: MaterialGrain 824 172; SlideBack 227 610; MaterialsFolderMoved 459 491; "
    "Undo 644 724; Redo 934 695",
    "BacksAndShelf: MaterialGrain 288 748; DragToUnplaced 851 554; MaterialsFolderMoved 909 583; "
    "MaterialsFolderBack 603 608; Undo 902 833",
    "LimitedWithAnOffCut: PinAll 845 0; MaterialGrain 571 75; PartAdded 972 864; "
    "MaterialsFolderMoved 21 153; PartCopies 519 365; PinAll 779 558; PartDeleted 20 56; UndoAll 197 10",
    "BacksAndShelf: DragOnSheet 366 841; MaterialGrain 819 507; MaterialsFolderMoved 534 435; "
    "Undo 293 399; Redo 642 371",
    "LimitedWithAnOffCut: ShowStyle 905 178; Pin 881 428; UnpinAll 699 775; RowTrims 830 994; "
    "MaterialsFolderMoved 932 270; UndoAll 553 133",
    "PanelsAndDrawers: SlideBack 475 109; MaterialGrain 323 811; MaterialsFolderMoved 431 87; "
    "Undo 900 49; Redo 238 830",
    // Found failing by the long runs from seeds 107000001 to 111000001: a lock
    // and a stock-row edit, a material that joined the other library, rows of
    // one size and a rename redone after the folder change came back.
    "BacksAndShelf: DragAsOneStep 831 42; MaterialGrain 811 653; RowPrice 896 797; RowsPasted 159 157; "
    "MaterialsFolderMoved 765 392; Lock 300 569; RowDeleted 648 302; UndoAll 606 887",
    "TwoMaterialsAlike: MaterialRenamed 167 106; MaterialsFolderMoved 34 346; MaterialRenamed 849 514; "
    "MaterialsFolderBack 828 449; Undo 540 717",
    "BacksAndShelf: MaterialGrain 920 758; DragToUnplaced 652 946; DropBack 402 612; "
    "MaterialsFolderMoved 412 29; UnpinAll 49 695; MaterialsFolderBack 883 531; Undo 988 283",
    "PanelsAndDrawers: MaterialRenamed 124 797; RowPrice 945 984; RowOffCut 790 620; "
    "MaterialsFolderMoved 93 77; UndoAll 807 251",
    "TwoMaterialsAlike: Lock 348 259; MaterialsFolderMoved 819 279; Pin 529 396; RowSize 162 261; "
    "Unlock 242 848; UndoAll 825 492",
    "BacksAndShelf: Pin 557 85; MaterialGrain 589 592; MaterialsFolderMoved 213 171; Unpin 124 906; "
    "MaterialsFolderBack 370 336; UndoAll 272 505",
    "BacksAndShelf: Lock 992 925; RowDeleted 433 94; RowSize 335 921; PinAll 702 409; Unlock 485 532; "
    "UndoAll 575 338",
    "TwoPricesOfOneSize: RowSize 24 866; MaterialsFolderMoved 445 224; DragToUnplaced 358 209; "
    "DropBack 387 498; MaterialsFolderBack 309 700; UndoAll 564 765",
    "PanelsAndDrawers: MaterialsFolderMoved 399 458; MaterialRenamed 606 755; DragToUnplaced 905 62; "
    "UndoAll 515 548; RedoAll 419 375",
    "PanelsAndDrawers: Lock 802 989; RowsPasted 173 621; MaterialDeleted 896 788; RowDeleted 724 618; "
    "MaterialsFolderMoved 815 572; UndoAll 306 860",
    "BacksAndShelf: MaterialGrain 536 151; SlideBack 886 638; MaterialsFolderMoved 466 166; "
    "PartDeleted 204 610; MaterialsFolderBack 837 932; Undo 265 358",
    "LimitedWithAnOffCut: DragOnSheet 231 460; MaterialGrain 171 679; MaterialsFolderMoved 166 899; "
    "ShowStyle 423 397; SlideBack 265 101; MaterialsFolderBack 86 390; Undo 404 574",
    "BacksAndShelf: Lock 190 13; RowDeleted 184 421; PinAll 893 6; RowSize 598 111; Unlock 273 893; "
    "UndoAll 669 825",
    "TwoMaterialsAlike: RowPrice 133 237; RowSize 29 587; MaterialGrain 531 19; DragAsOneStep 754 231; "
    "MaterialsFolderMoved 327 180; UndoAll 68 0",
    "TwoPricesOfOneSize: SlideBack 903 199; MaterialGrain 89 106; MaterialsFolderMoved 64 596; "
    "Pin 488 872; MaterialsFolderBack 73 447; UndoAll 359 741",
    "PanelsAndDrawers: MaterialGrain 397 869; DragToUnplaced 958 891; MaterialsFolderMoved 348 70; "
    "DragAsOneStep 452 815; MaterialKerf 394 705; MaterialsFolderBack 811 524; UndoAll 429 732",
    "BacksAndShelf: PinAll 538 598; MaterialGrain 337 23; RowPrice 943 372; "
    "MaterialsFolderMoved 838 745; RowCount 309 66; UndoAll 875 281",
    "TwoMaterialsAlike: MaterialRenamed 994 339; RowPrice 304 645; RowOffCut 742 282; "
    "MaterialsFolderMoved 366 788; UndoAll 965 294",
    "TwoPricesOfOneSize: DragToUnplaced 809 155; MaterialGrain 722 550; Lock 463 593; RowTrims 919 734; "
    "Unlock 532 152; MaterialsFolderMoved 228 259; UndoAll 316 959",
    "TwoPricesOfOneSize: DragToUnplaced 176 92; PartAdded 881 841; PartsPasted 258 124; "
    "MaterialsFolderMoved 758 823; MaterialKerf 564 399; PartDeleted 962 837; PartsPasted 81 708; "
    "PartAdded 62 465; PartAdded 843 116; MaterialsFolderBack 311 299; PartName 372 697; "
    "MaterialsFolderMoved 218 878; Undo 487 314",
    "PanelsAndDrawers: Pin 996 475; MaterialGrain 22 273; MaterialsFolderMoved 834 998; "
    "PartSize 231 807; UndoAll 159 271; RedoAll 832 690",
    "TwoPricesOfOneSize: RowsPasted 291 20; PinAll 289 273; Undo 559 55; RowTrims 240 124; "
    "MaterialsFolderMoved 837 310; UndoAll 9 826",
    // A row added back for a pinned sheet after the unlock takes an identity of its own
    "LimitedWithAnOffCut: DragToUnplaced 258 812; Lock 679 837; RowsPasted 432 402; "
    "DragOnSheet 673 273; RowSize 715 938; Unlock 307 435; MaterialsFolderMoved 939 53; UndoAll 987 510",
    "LimitedWithAnOffCut: MaterialDeleted 296 684; Lock 47 86; RowSize 936 912; Pin 743 211; "
    "Unlock 212 773; MaterialsFolderMoved 715 540; UndoAll 718 590",
    "TwoPricesOfOneSize: DragToUnplaced 653 869; Lock 240 395; RowTrims 721 761; Unlock 458 335; "
    "RowSize 869 368; MaterialsFolderMoved 759 432; Undo 645 913",
    // A part cut by hand whose lock is undone after a reload stands where its pinned sheets stand
    "TwoMaterialsAlike: Pin 838 550; Pin 571 141; Lock 234 353; Unlock 993 499; MaterialGrain 190 538; "
    "MaterialsFolderMoved 864 120; UndoAll 185 966",
    "PanelsAndDrawers: Pin 932 647; Lock 497 253; Unlock 973 527; MaterialKerf 96 77; "
    "MaterialsFolderMoved 377 91; UndoAll 851 365",
    // A redo takes only a style shown since its undo for the user's, not one the undo put back.
    "TwoPricesOfOneSize: Lock 974 430; Undo 93 672; ShowStyle 954 759; Redo 735 64; ShowStyle 780 506; "
    "PinAll 15 47; UndoAll 723 947; RedoAll 774 179",
    // A material deleted after the folder changed, redone once the library was read anew.
    "TwoPricesOfOneSize: MaterialsFolderMoved 511 287; MaterialDeleted 835 102; UndoAll 19 821; "
    "RedoAll 717 593",
    "TwoPricesOfOneSize: MaterialsFolderMoved 268 950; MaterialDeleted 15 276; UndoAll 999 994; "
    "RedoAll 445 779",
    // A row deleted and put back stands last in its material, not where the file read holds it.
    "TwoPricesOfOneSize: RowDeleted 756 466; UndoAll 370 68; MaterialsFolderMoved 401 650; Undo 918 976",
    "LimitedWithAnOffCut: Pin 127 204; PartMaterial 959 627; RowAdded 602 676; PinAll 536 931; "
    "MaterialKerf 496 651; MaterialsFolderMoved 856 689; RowDeleted 409 110; UndoAll 762 367",
    // A material back from a library it joined finds its edited rows by identity.
    "BacksAndShelf: DragOnSheet 451 802; PartCopies 170 673; MaterialGrain 584 295; RowTrims 571 209; "
    "DragOnSheet 226 94; MaterialsFolderMoved 296 799; UndoAll 520 346",
    "LimitedWithAnOffCut: PartRotated 184 557; DragAsOneStep 69 844; Unpin 751 753; RowSize 404 143; "
    "MaterialRenamed 603 648; MaterialsFolderMoved 890 670; UndoAll 120 121",
    "TwoMaterialsAlike: PinAll 917 949; PartCopies 9 396; PartName 590 966; MaterialKerf 58 351; "
    "RowTrims 754 713; SlideBack 499 187; MaterialsFolderMoved 683 515; UndoAll 587 482",
    "PanelsAndDrawers: DragOnSheet 454 289; MaterialRenamed 966 876; RowPrice 476 971; "
    "PartDeleted 42 469; RowTrims 134 604; MaterialsFolderMoved 659 182; UndoAll 207 679",
    // The redo of an unpin shows the sheets the run after it made, with the styles shown on them.
    "TwoMaterialsAlike: RowDeleted 385 269; PinAll 523 879; PartDeleted 464 697; Undo 391 462; "
    "ShowStyle 159 308; UndoAll 468 588; RedoAll 765 735",
    "LimitedWithAnOffCut: RowDeleted 339 11; PartAdded 177 678; DragAsOneStep 725 911; "
    "PartCopies 671 912; Undo 425 278; ShowStyle 266 866; Undo 787 398; Redo 845 365",
    // A material that joined the other folder's library finds its rows again once that load ended.
    "TwoMaterialsAlike: ShowStyle 897 614; MaterialRenamed 273 618; RowDeleted 586 592; "
    "RowThickness 24 173; MaterialsFolderMoved 601 320; UndoAll 252 270",
    // From the 60-minute run from seeds 117000001 to 119000001, passing since the mends above.
    "LimitedWithAnOffCut: Lock 127 466; RowSize 51 294; Pin 900 222; Unlock 336 389; "
    "MaterialsFolderMoved 82 891; UndoAll 214 575",
    "PanelsAndDrawers: SlideBack 506 618; HideDupes 960 50; DragOnSheet 530 493; Undo 509 649; "
    "ShowStyle 836 832; Redo 95 422; SlideBack 700 110; DragToUnplaced 541 301; Undo 709 412; "
    "Undo 115 172; RedoAll 65 653",
    "BacksAndShelf: RowsPasted 121 946; PartRotated 964 427; MaterialGrain 786 38; RowSize 504 794; "
    "MaterialsFolderMoved 425 803; UndoAll 725 688",
    "LimitedWithAnOffCut: Lock 270 598; SlideBack 180 656; RowSize 619 563; Unlock 116 642; "
    "MaterialsFolderMoved 687 524; UndoAll 311 487",
    // An undo keeps the yields a reopened part edited to the same units left, and so the sheets' letters.
    "TwoPricesOfOneSize: SaveAndReopen 629 221; PartSize 346 142; RowAdded 941 172; UndoAll 133 816",
    // A row resized again after the library was read anew keeps the identity its sheets find it by.
    "TwoPricesOfOneSize: MaterialsFolderMoved 429 789; RowSize 568 857; DragAsOneStep 736 290; "
    "UndoAll 15 706; RedoAll 646 718",
    // Two materials cut by hand that came to cut alike stay two after the reload.
    "PanelsAndDrawers: MaterialAdded 36 539; MaterialGrain 688 678; PartMaterial 77 247; "
    "PinAll 899 402; MaterialGrain 419 278; MaterialsFolderMoved 419 987",
    // Two locked copies are never renamed to one name.
    "TwoMaterialsAlike: RowSize 591 480; Lock 751 469; MaterialRenamed 885 69; MaterialRenamed 248 604; "
    "Pin 418 853",
    // A redo of a hand edit takes a style shown before an earlier redo for its own, not the user's.
    "PanelsAndDrawers: HideDupes 960 50; DragOnSheet 530 493; Undo 509 649; Undo 133 979; "
    "ShowStyle 836 832; Redo 95 422; SlideBack 700 110; Undo 709 412; RedoAll 65 653",
    // From the 60-minute run from seed 130000001, passing since the mends after its start.
    "LimitedWithAnOffCut: MaterialsFolderMoved 974 750; RowTrims 366 350; PartDeleted 42 169; "
    "ShowStyle 736 782; MaterialGrain 531 309; UndoAll 744 554; RedoAll 47 266",
    // A material cut by hand joins the library read anew in the place of its
    // stored copy with the rows that file holds: a row deleted and priced there.
    "TwoPricesOfOneSize: MaterialGrain 742 166; DragToUnplaced 340 221; MaterialsFolderMoved 660 955; "
    "RowDeleted 101 238; RowPrice 713 706; MaterialsFolderBack 534 606; Undo 838 969",
    // A redo of a folder change back puts a sheet back on the material that joined there, not on its twin.
    "TwoMaterialsAlike: PartDeleted 110 366; MaterialRenamed 640 704; DragToUnplaced 160 942; "
    "MaterialsFolderMoved 123 484; MaterialGrain 883 81; MaterialsFolderBack 905 56; Undo 497 559; "
    "Redo 343 199",
    // A sheet unpinned in the target that cut it, though another takes its row now, goes with its rerun.
    "BacksAndShelf: DragOnSheet 375 55; HideDupes 452 63; Lock 885 407; RowThickness 732 403; "
    "MaterialGrain 75 919; Unlock 522 28; DragToUnplaced 73 623; PartMaterial 816 231; "
    "DragToUnplaced 561 985; UnpinAll 885 605; DropBack 389 684; RowOffCut 132 337",
    // A material edit redone on a library read anew gives the material the identity the drags around it name.
    "TwoPricesOfOneSize: DragOnSheet 54 504; MaterialsFolderMoved 797 769; MaterialRenamed 65 201; "
    "DragAsOneStep 840 546; UndoAll 727 906; RedoAll 837 260",
    "TwoMaterialsAlike: DragOnSheet 979 13; MaterialsFolderMoved 620 98; MaterialKerf 867 167; "
    "DragAsOneStep 21 482; UndoAll 405 816; RedoAll 232 194",
    // From the 60-minute run from seeds 137000001, 138000001 and 139000001 (7,497 sequences,
    // 3 failing): two more material edits redone on a library read anew.
    "TwoPricesOfOneSize: PinAll 319 749; MaterialsFolderMoved 424 593; Pin 769 884; "
    "MaterialRenamed 24 38; PartName 26 696; UndoAll 76 853; RedoAll 682 352",
    "TwoPricesOfOneSize: DragOnSheet 472 204; MaterialsFolderMoved 244 304; MaterialGrain 500 859; "
    "PartRotated 882 283; UndoAll 227 544; RedoAll 994 560",
    // An undo of a folder change back finds a sheet's row by the identity it bore in the library it joined.
    "PanelsAndDrawers: Pin 47 188; MaterialGrain 480 872; MaterialsFolderMoved 64 859; "
    "RowPrice 216 519; MaterialsFolderBack 365 91; Undo 808 21",
    // A part dropped on a pinned sheet another target holds keeps that copy through a rerun of its own
    // target.
    "BacksAndShelf: DragOnSheet 375 55; HideDupes 452 63; Lock 885 407; RowThickness 732 403; "
    "MaterialGrain 75 919; Unlock 522 28; DragToUnplaced 73 623; PartMaterial 816 231; "
    "DragToUnplaced 561 985; DropBack 0 0; RowOffCut 132 337",
    // An undo of a material's delete after its folder change was undone brings back the sheets shown.
    "PanelsAndDrawers: MaterialDeleted 370 155; PartsPasted 479 429; SlideBack 634 830; Undo 937 338; "
    "PartsRenumbered 132 20; MaterialDeleted 325 120; MaterialsFolderMoved 483 407; Undo 535 215; "
    "Undo 511 921",
    // Undo all after a delete while locked and a folder change puts the parts on the material of now.
    "LimitedWithAnOffCut: Lock 685 558; MaterialDeleted 549 278; Unlock 902 271; "
    "MaterialsFolderMoved 850 981; UndoAll 196 819",
    // A part pasted on a deleted material comes back by a redo on the delete's material of now.
    "BacksAndShelf: MaterialsFolderMoved 323 0; MaterialDeleted 362 192; PartsPasted 260 686; "
    "UndoAll 975 570; RedoAll 439 662",
    // An undo of a row's edit over a library read anew leaves the row of the load before as it was.
    "PanelsAndDrawers: MaterialRenamed 652 1; MaterialsFolderMoved 690 929; RowSize 297 116; "
    "DragToUnplaced 608 87; MaterialsFolderBack 806 580; UndoAll 636 602",
    // A redo of an unlock joins a copy in place of the alike material again: the undo put that one back.
    "TwoMaterialsAlike: MaterialAdded 352 320; Lock 335 949; DragOnSheet 345 391; "
    "MaterialDeleted 837 235; Unlock 132 749; Undo 951 582; Redo 102 658",
    // An undo over a folder change and its undo brings back the style shown, though the sheets a redo
    // made stand on a row pasted that the library of now lacks.
    "PanelsAndDrawers: ProjectSettings 0 2; DragToUnplaced 117 674; Undo 323 787; RowsPasted 62 978; "
    "Undo 339 810; ShowStyle 635 361; Redo 715 797; MaterialsFolderMoved 960 440; UndoAll 775 983",
    // The same on a limited stock: the undo of a paste over a folder change undone puts back the reasons
    // the parts were left out with, as the sheets kept for a redo no longer void it.
    "TwoPricesOfOneSize: RowAdded 505 730; RowThickness 29 179; PartDeleted 992 344; SlideBack 615 743; "
    "RowsPasted 270 966; Undo 599 794; Redo 315 735; MaterialsFolderMoved 944 632; UndoAll 736 557",
    // A part edit keeps the deleted material, joined the library of now, that its part holds.
    "TwoMaterialsAlike: MaterialRenamed 728 204; MaterialsFolderMoved 593 122; MaterialDeleted 414 707; "
    "PartName 560 191; UndoAll 43 553",
    // A material of the load before that joined the library of now and was deleted here is of this
    // load: the undo of a lock leaves it to its parts, and an undo of a run puts its sheets back as
    // they were, letters and all, not worked out anew.
    "BacksAndShelf: MaterialRenamed 173 590; MaterialsFolderMoved 614 870; MaterialAdded 648 941; "
    "MaterialDeleted 528 239; Lock 586 50; UndoAll 911 466",
    "TwoPricesOfOneSize: PartRotated 107 811; DragToUnplaced 723 767; MaterialGrain 13 338; "
    "MaterialsFolderMoved 727 279; RemoveEmptyDiagram 621 605; MaterialDeleted 439 337; Unpin 684 420; "
    "Undo 629 142",
    // The redo of a part edit on a material deleted, over a delete undone before the folder change and
    // redone after it, puts the part on the delete's object of now, not back into the library.
    "TwoMaterialsAlike: MaterialsFolderMoved 552 5; MaterialDeleted 731 563; PartCopies 887 125; "
    "UndoAll 25 662; RedoAll 982 680",
    // The redo of a lock taken before a folder change was undone and redone puts the lock step's
    // own layouts back too: the style the user showed while locked, not the one the undos wrote.
    "PanelsAndDrawers: MaterialsFolderMoved 852 942; Lock 440 763; ShowStyle 492 970; "
    "DragOnSheet 435 534; UndoAll 32 649; RedoAll 854 926",
    // The same on a limited stock, with a row's count edited while locked.
    "LimitedWithAnOffCut: MaterialsFolderMoved 792 531; Lock 441 539; ShowStyle 404 405; RowCount 546 782; "
    "UndoAll 835 57; RedoAll 85 970",
    // A material cut by hand joined the library in place of one the user had added there under the
    // name a joined copy of it would bear: its parts lost their sheets.
    "TwoPricesOfOneSize: MaterialsFolderMoved 88 691; MaterialAdded 822 712; PartMaterial 101 519; "
    "MaterialGrain 914 806; MaterialsFolderBack 494 817; PinAll 751 178; MaterialsFolderMoved 239 705",
    // A material that joined the library of the folder changed to and was deleted there, redone after
    // two more folder changes: a part edit's redo and a lock's redo took it back into the library of
    // now, for its identity of its own load is not the one the delete's object of now bears.
    "TwoMaterialsAlike: MaterialRenamed 728 204; MaterialsFolderMoved 593 122; MaterialDeleted 414 707; "
    "MaterialsFolderBack 1 1; MaterialsFolderMoved 2 2; PartName 560 191; UndoAll 43 553; RedoAll 1 1",
    "BacksAndShelf: MaterialRenamed 173 590; MaterialsFolderMoved 614 870; MaterialAdded 648 941; "
    "MaterialDeleted 528 239; Lock 586 50; MaterialsFolderBack 1 1; Unlock 1 1; UndoAll 911 466; RedoAll 1 1",
    // A count undone on an unlimited row kept the count: the redos missed the row of the library read anew.
    "PanelsAndDrawers: MaterialsFolderMoved 821 412; RowCount 440 791; RowSize 572 956; UndoAll 562 956; "
    "RedoAll 873 118",
    // A delete undone took the material of its name that a part brought from the other folder's library.
    "LimitedWithAnOffCut: MaterialDeleted 653 315; MaterialsFolderMoved 412 104; PartMaterial 919 932; "
    "MaterialsFolderBack 172 81; UndoAll 778 24",
    // A vendor added, renamed or deleted and the folder changed: the undos acted on the vendors of the
    // load that was gone, and the library and its file kept the vendor, the new name or lost one.
    "PanelsAndDrawers: VendorEdited 0 0; MaterialsFolderMoved 1 1; UndoAll 1 1; RedoAll 1 1",
    "PanelsAndDrawers: VendorEdited 0 1; MaterialsFolderMoved 1 1; Undo 1 1; Undo 1 1",
    "BacksAndShelf: VendorEdited 1 2; MaterialsFolderMoved 1 1; MaterialsFolderBack 1 1; UndoAll 1 1; RedoAll 1 1",
    // Rows that pinned sheets bring into the library at an unlock: one of a locked copy that joined the
    // library itself shares its vendor with the locked project an undo goes back to; one whose vendor
    // the library renamed meanwhile joins with a vendor of that name, which stays.
    "BacksAndShelf: PinAll 175 581; MaterialsFolderMoved 199 883; Lock 679 979; RowDeleted 838 157; "
    "MaterialRenamed 778 710; MaterialsFolderBack 974 871; Unlock 982 342; UndoAll 368 643",
    "PanelsAndDrawers: Lock 165 373; DragOnSheet 716 125; VendorEdited 106 541; RowThickness 437 540; "
    "Unlock 3 523; UndoAll 394 69",
    // A pinned sheet's row joined a library material left without rows at the folder's change back: the
    // row stays after the undos, with its vendor.
    "PanelsAndDrawers: RowDeleted 758 179; MaterialsFolderMoved 451 820; PinAll 548 218; "
    "MaterialsFolderBack 491 514; UndoAll 0 138",
    // A locked sheet's row the unlock gave the library's vendor, the undo of the unlock going back to it;
    // a vendor of a renamed name that a material joining at the folder's change back brought along.
    "PanelsAndDrawers: DragToUnplaced 498 747; Lock 44 688; MaterialGrain 800 651; RowDeleted 450 845; "
    "Unlock 438 575; MaterialsFolderMoved 793 579; UndoAll 156 330",
    "PanelsAndDrawers: VendorEdited 764 583; DragOnSheet 567 897; MaterialsFolderMoved 733 740; "
    "MaterialGrain 485 363; MaterialsFolderBack 625 682; UndoAll 534 625",
    // A third library that lacks one of the project's materials and names
    // another otherwise: a material that joined it, edited there, joins the
    // second library under a name of its own; the undos bring back the
    // second library's own material of its name, not that copy.
    "TwoMaterialsAlike: MaterialsFolderMoved 0 0; MaterialsFolderOdd 0 0; Pin 0 0; MaterialGrain 0 0; "
    "MaterialsFolderMoved 0 0; UndoAll 0 0",
    // A locked project's own copy, its row on a vendor of a load that ended:
    // the undo of that vendor's delete reaches the row the sheets stand on.
    "BacksAndShelf: Lock 0 0; MaterialsFolderOdd 0 0; Unlock 0 0; Undo 0 0; Undo 0 0; RowVendorChanged 0 2; "
    "VendorEdited 1 2; MaterialsFolderOdd 0 0; UndoAll 0 0",
    // A material with copies placed by hand, given its identity after the
    // library was last stored, joins the third library, is edited there and
    // joins another under a name of its own: the undo of the first folder
    // change puts the sheets back on the library's own material of its name,
    // not on the copy it left later under that other name.
    "BacksAndShelf: DragOnSheet 293 971; MaterialsFolderOdd 793 276; MaterialKerf 783 378; "
    "MaterialsFolderBack 645 166; UndoAll 267 485",
    "PanelsAndDrawers: DragOnSheet 492 451; MaterialsFolderOdd 789 111; MaterialGrain 705 750; "
    "MaterialsFolderMoved 323 481; UndoAll 912 910",
    "TwoMaterialsAlike: DragOnSheet 905 209; MaterialsFolderOdd 487 265; MaterialKerf 62 662; "
    "MaterialsFolderMoved 205 920; UndoAll 125 576",
    "PanelsAndDrawers: DragAsOneStep 785 523; MaterialsFolderOdd 929 801; MaterialKerf 461 621; "
    "MaterialsFolderMoved 687 820; UndoAll 620 525",
    // A row edited after its vendor's delete, both undone and the folder
    // changed back: the file read again at the redo holds the row without
    // the identity the edit gave it, and the vendor the delete redone acted
    // on; the edit's redo still finds the row in its place, its vendor the
    // one the library of now read for the row's.
    "TwoPricesOfOneSize: MaterialsFolderMoved 57 271; VendorEdited 540 884; RowTrims 585 179; UndoAll 397 849; "
    "RedoAll 379 841",
    // A part dragged off its sheet, which stays pinned empty, on a material
    // whose grain was edited, the folder changed: the part went by name to
    // the other library's material while the sheet kept the edited one
    // under a name of its own; changed back, both came onto one material
    // in two targets, and the Parts list named the one without sheets.
    "TwoMaterialsAlike: MaterialGrain 828 224; DragToUnplaced 680 7; MaterialsFolderMoved 459 631; "
    "DragOnSheet 516 8; MaterialGrain 774 69; MaterialsFolderBack 449 879",
    // The same with the part then given the other library's material, its
    // sheet pinned and that material's grain made alike: at the change back
    // both materials are the library's one, and so are both targets.
    "TwoMaterialsAlike: MaterialGrain 828 224; DragToUnplaced 680 7; MaterialsFolderMoved 459 631; "
    "PartMaterial 0 2; Pin 0 0; MaterialGrain 0 0; MaterialsFolderBack 0 0",
    // The first library read again puts another part on the row a sheet,
    // pinned on it after it was made thicker in a locked project, stands on:
    // the B.O.M. listed that row once per target, each priced on its own.
    "BacksAndShelf: MaterialsFolderOdd 180 461; Lock 284 30; HideDupes 931 542; RowThickness 235 995; "
    "Pin 730 552; MaterialAdded 754 463; Unlock 22 395; RowPrice 337 199; MaterialKerf 172 179; "
    "PartMaterial 708 683; MaterialsFolderBack 280 384",
    // A rename made while the material was joined to the third library outlives the leaving of it.
    "TwoMaterialsAlike: MaterialRenamed 465 478; MaterialsFolderOdd 777 490; MaterialRenamed 425 352; "
    "MaterialsFolderMoved 274 182; UndoAll 499 84",
    "PanelsAndDrawers: MaterialRenamed 951 932; MaterialsFolderMoved 796 333; MaterialRenamed 925 73; "
    "MaterialsFolderOdd 53 450; UndoAll 753 666",
    // A locked copy's row given a vendor, the project unlocked, the vendor
    // renamed and the folder changed back: undone, the lock came back with
    // the row on the vendor object of a load gone, which the rename's undo
    // had not reached, so the sheets were headed with the new name.
    "BacksAndShelf: Lock 84 757; MaterialsFolderMoved 794 542; RowVendorChanged 397 710; Unlock 42 864; "
    "VendorEdited 61 340; MaterialsFolderBack 602 466; UndoAll 498 828",
    // A material the third library lacked joined it and was renamed there:
    // leaving, it kept the rename, whose undo then acted on the library's
    // reading of it alone. Read again by the first library it joined that
    // one too under the new name, and the first step's undo put the sheets
    // on it there.
    "TwoMaterialsAlike: PartSize 509 678; MaterialsFolderOdd 651 298; MaterialRenamed 269 372; "
    "MaterialsFolderMoved 398 658; UndoAll 679 196",
    // A row's vendor changed on a material that had joined the third
    // library, which then joined the first and the third again under other
    // identities: the undo followed the identity the object bore last, to
    // the copy the third library stored of its second join, and left the
    // sheets on the vendor of the change.
    "BacksAndShelf: MaterialsFolderOdd 493 121; Pin 146 623; RowVendorChanged 332 468; "
    "MaterialGrain 572 861; MaterialsFolderBack 234 292; MaterialKerf 159 912; MaterialsFolderOdd 79 682; "
    "UndoAll 803 181",
    // A row pasted as a second row alike, each under sheets, the material
    // then joining another library: the library stored the pasted row
    // without an identity, and the redo of the folder change put the sheet
    // of that row onto the first row of the same values.
    "LimitedWithAnOffCut: DragOnSheet 576 217; RowsPasted 824 957; PartMaterial 87 953; "
    "VendorEdited 658 388; MaterialGrain 816 550; MaterialsFolderMoved 262 195; Undo 305 331; Redo 617 874",
    "TwoPricesOfOneSize: MaterialKerf 272 750; PartRotated 412 994; RowsPasted 898 172; "
    "MaterialsFolderOdd 481 230; MaterialsFolderMoved 23 135; MaterialsFolderOdd 980 243; Undo 396 174; "
    "Redo 468 648",
    // A row's delete undone put the row back at the end of its material's
    // rows. Stored so, and read anew at the folder change's redo, the
    // off-cut redone went by its place onto the row that had been first.
    "TwoPricesOfOneSize: MaterialsFolderMoved 658 824; RowOffCut 391 313; RowsPasted 691 686; Undo 154 908; "
    "RowDeleted 477 796; UndoAll 152 321; RedoAll 65 950",
    // A material made thicker, renamed in the third library and back in the
    // first under an identity of its own, its kerf then changed and the
    // folder moved: the undo found the first library's material of its
    // original identity, which cuts otherwise, and joined that library a
    // second time rather than take the copy stored of its own join.
    "LimitedWithAnOffCut: RowThickness 23 586; MaterialsFolderOdd 459 270; MaterialRenamed 620 187; "
    "MaterialsFolderBack 629 95; DragToUnplaced 893 48; DragOnSheet 831 252; MaterialKerf 542 836; "
    "MaterialsFolderMoved 486 399; UndoAll 307 309",
    // A vendor deleted, the third library read and the first again, Undo
    // all: the material the project's sheets were cut from came back as a
    // twin "(1)" beside the library's own, its row without its vendor, and
    // the pinned sheet moved onto the twin. The grain edited in the third
    // library was undone on its material of now alone, and the object the
    // pinned sheet was cut from kept the edited grain.
    "TwoPricesOfOneSize: DragOnSheet 950 305; VendorEdited 429 552; DragAsOneStep 619 65; "
    "VendorEdited 309 407; MaterialsFolderOdd 41 829; MaterialGrain 930 536; RowDeleted 113 278; "
    "MaterialsFolderBack 682 221; UndoAll 150 921",
    // The same with the kerf edited there, an edit of the material's values.
    "TwoPricesOfOneSize: DragOnSheet 950 305; VendorEdited 429 552; DragAsOneStep 619 65; "
    "VendorEdited 309 407; MaterialsFolderOdd 41 829; MaterialKerf 930 536; RowDeleted 113 278; "
    "MaterialsFolderBack 682 221; UndoAll 150 921",
    // A locked copy joined the library at the unlock and was stored at the
    // pause; the unlock's undo took it out, and the file must follow.
    "BacksAndShelf: MaterialRenamed 0 0; Lock 0 0; MaterialsFolderMoved 0 0; Unlock 0 0; Undo 0 0",
    // A locked copy's row on a vendor since deleted: the third library read
    // gave it that library's vendor of the name, which the first, read again
    // at the undo, no longer has; the sheets kept that vendor's name where
    // they had shown the deleted one.
    "BacksAndShelf: MaterialDeleted 87 711; Lock 476 667; RowVendorChanged 281 124; MaterialDeleted 107 798; "
    "VendorEdited 220 278; MaterialsFolderOdd 263 182; UndoAll 714 10",
};

class ShrunkSequencesOverALibraryReadAnewTest : public ShrunkEditSequencesTest
{
};

TEST_P(ShrunkSequencesOverALibraryReadAnewTest, PassesEveryCheck)
{
    PassesAsWritten();
}

INSTANTIATE_TEST_SUITE_P(Rows, ShrunkSequencesOverALibraryReadAnewTest,
    ::testing::ValuesIn(kSequencesOverALibraryReadAnew), RowName);

// The check that every output names the library's objects of now. A part
// left on a material of a load that is gone fails it; the same material once
// it joined the library of now (as a part's material the library lacks does,
// or one an undo gives back) is the library's own, and passes.
class CurrentObjectCheckTest : public EditSequenceWorld
{ };

TEST_F(CurrentObjectCheckTest, AMaterialOfALoadGoneIsTheLibrarysOnceItJoinedIt)
{
    NewProject(Project::PanelsAndDrawers);
    CMilledPart* part = m_doc->GetPartList().front();
    const std::shared_ptr<CSheetGoodEx> ofTheFirstLoad = part->GetMaterial();
    MoveMaterialsFolder(1);
    OptimizePending();
    CheckCutFromTheLibraryNow();
    ASSERT_EQ(FailureFound().toStdString(), "");
    ASSERT_NE(part->GetMaterial(), ofTheFirstLoad) << "the folder's change relinked the part";

    ofTheFirstLoad->SetName(QStringLiteral("Joined"));
    part->SetMaterial(ofTheFirstLoad);
    CheckCutFromTheLibraryNow();
    EXPECT_NE(FailureFound().toStdString(), "") << "a part on a material of the load gone";
    ForgetFailure();

    GetMaterialsLibrary()->GetMaterials().push_back(ofTheFirstLoad);
    CheckCutFromTheLibraryNow();
    EXPECT_EQ(FailureFound().toStdString(), "");
}

// A part whose every copy was dragged off a sheet that stays pinned, on a
// material the library read anew cuts otherwise: the sheet keeps the
// material it was cut from, and the part stays in the target that holds it.
class PinnedSheetOfNoCopyTest : public EditSequenceWorld
{ };

TEST_F(PinnedSheetOfNoCopyTest, StaysInItsPartsTargetAcrossAFolderChange)
{
    const std::optional<Sequence> sequence = ParseSequence(QStringLiteral(
        "TwoMaterialsAlike: MaterialGrain 828 224; DragToUnplaced 680 7; MaterialsFolderMoved 459 631"));
    ASSERT_TRUE(sequence);
    ASSERT_FALSE(Run(*sequence).Failed());
    const auto& parts = m_doc->GetPartList();
    const auto side = std::find_if(parts.begin(), parts.end(),
        [](const CMilledPart* part) { return part->GetDescription() == QStringLiteral("Side"); });
    ASSERT_NE(side, parts.end());
    ASSERT_EQ((*side)->GetDraggedOffCopies(), 1U);
    const auto targets = m_doc->GetBOMOptMgr()->GetTargetsMgr();
    StackList pinned;
    targets->GetAllPinnedStacks(pinned);
    ASSERT_EQ(pinned.size(), 1U);
    EXPECT_EQ(targets->FindTargetPinning(pinned.front()), targets->FindTargetOfPart(*side));
    EXPECT_EQ(pinned.front()->GetStockSpec().material, (*side)->GetMaterial());
}

// A sequence run after others in one process, as the long run and its
// shrinker run them, starts from the world a row has in a process of its
// own, whatever the one before left behind. Here that one stored a library
// with a row edited into each folder, and the folders are as full of files
// set aside as a thousand sequences leave them: no new library can replace
// the edited one, which the next sequence would read at its folder change.
class EverySequenceStartsAfreshTest : public EditSequenceWorld
{
protected:
    void FillWithFilesSetAside(const QString& folder)
    {
        const QString library = MaterialsFiles::PathIn(folder, MaterialsFiles::kLibraryFile);
        for (int n = 1; n < 1000; ++n) {
            QFile file(n == 1 ? library + QStringLiteral(".unreadable")
                              : library + QStringLiteral(".unreadable-%1").arg(n));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        // The library the sequence before stored there stays where it is.
        ASSERT_TRUE(QFile::exists(library));
        ASSERT_EQ(SetFileAside(library).toStdString(), "") << "the folder still takes a file set aside";
    }
};

TEST_F(EverySequenceStartsAfreshTest, WhateverTheSequenceBeforeLeft)
{
    const std::optional<Sequence> before = ParseSequence(
        QStringLiteral("PanelsAndDrawers: MaterialsFolderMoved 0 0; RowSize 0 2; MaterialsFolderBack 0 0"));
    ASSERT_TRUE(before);
    ASSERT_FALSE(Run(*before).Failed());
    const std::optional<Sequence> sequence
        = ParseSequence(QStringLiteral("PanelsAndDrawers: SlideBack 864 536; MaterialsFolderMoved 868 980"));
    ASSERT_TRUE(sequence);
    for (int which = 0; which < 2; ++which)
        FillWithFilesSetAside(LibraryFolder(which));
    const Outcome outcome = Run(*sequence);
    EXPECT_FALSE(outcome.Failed()) << "step " << outcome.failedStep + 1 << ": " << outcome.check.toStdString()
                                   << "\n"
                                   << outcome.detail.toStdString();
}

// A project settings step stores the optimization preferences a new
// project starts from: the next sequence starts from those of the first.
// Under the other objective this one brings a sheet back in another style
// (the open row below); under the start's it passes.
TEST_F(EverySequenceStartsAfreshTest, WhateverObjectiveTheSequenceBeforeChose)
{
    const std::optional<Sequence> before
        = ParseSequence(QStringLiteral("PanelsAndDrawers: ProjectSettings 917 347"));
    ASSERT_TRUE(before);
    ASSERT_FALSE(Run(*before).Failed());
    const std::optional<Sequence> sequence = ParseSequence(QStringLiteral(
        "PanelsAndDrawers: DragToUnplaced 117 674; Undo 323 787; RowsPasted 62 978; Undo 339 810; "
        "ShowStyle 635 361; Redo 715 797; MaterialsFolderMoved 960 440; UndoAll 775 983"));
    ASSERT_TRUE(sequence);
    const Outcome outcome = Run(*sequence);
    EXPECT_FALSE(outcome.Failed()) << "step " << outcome.failedStep + 1 << ": " << outcome.check.toStdString()
                                   << "\n"
                                   << outcome.detail.toStdString();
}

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

// A vendor deleted just before the library is read anew comes up in many
// sequences, not only by the chance of two steps met side by side.
TEST(EditSequenceTest, AVendorDeleteOftenComesJustBeforeAFolderChange)
{
    const auto folderChange = [](StepKind kind) {
        return kind == StepKind::MaterialsFolderMoved || kind == StepKind::MaterialsFolderBack
            || kind == StepKind::MaterialsFolderOdd;
    };
    int seeds = 0;
    for (std::uint64_t seed = 1; seed <= 100; ++seed) {
        const Sequence sequence = MakeSequence(seed);
        for (std::size_t i = 1; i < sequence.steps.size(); ++i)
            if (folderChange(sequence.steps[i].kind) && sequence.steps[i - 1].kind == StepKind::VendorEdited
                && sequence.steps[i - 1].value % 3 == 2) {
                ++seeds;
                break;
            }
    }
    EXPECT_GE(seeds, 40);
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
