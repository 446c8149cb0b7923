/*
 * Builds small trees of rectangles, lets the layout components arrange them and compares edges and
 * sizes with figures worked out by hand. Placement tests call ForceRebuildLayoutImmediate() and
 * read the result at once. Tests of the size fitter and of change detection run engine frames
 * instead, because there the engine itself has to notice what changed. RebuildCount() then tells a
 * tree that was laid out again from one that was left alone.
 */
#include "engine/core/Resources.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/engine/ui/UiFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace umbra {
namespace {

class LayoutGroupTest : public test::UiFixture {
protected:
    /// Children of a size, each with hand-set minimum and preferred sizes along the row.
    std::vector<RectTransform*> AddChildren(RectTransform* parent, int count, Vector2 size, float min = -1,
                                            float preferred = -1) {
        std::vector<RectTransform*> children;
        for (int i = 0; i < count; ++i) {
            RectTransform* child = MakeRect("child" + std::to_string(i), parent, size);
            auto* element = child->GetGameObject()->AddComponent<LayoutElement>();
            element->minWidth = element->minHeight = min;
            // A negative argument leaves the preferred size unset. Otherwise each child asks for
            // 10 more than the one before, so 50 gives 50, 60 and 70, and children that were mixed
            // up would show.
            element->preferredWidth = element->preferredHeight = preferred < 0 ? -1 : preferred + 10.0f * i;
            children.push_back(child);
        }
        return children;
    }
};

struct RowCase {
    const char* name;
    bool vertical;
    bool controlSize, forceExpand;
    ChildAlignment alignment;
    float containerLength;              // along the row
    std::vector<float> starts, lengths; // along the row, from the start edge
    // One value serves all children, since they line up on the same edge across the row.
    float crossStart;
    std::vector<float> crossLengths;
};

// The room to share is the container's length less padding and gaps: 400 - 20 - 20 = 360. The
// children ask for 50 + 60 + 70 = 180, so with force expand the surplus of 180 adds 60 to each,
// giving 110, 120 and 130. At a length of 160 only 120 is left, halfway between the minimum total
// of 60 and the preferred 180, so each child lands halfway too: 20 + 0.5 × (50 - 20) = 35, then 40
// and 45.
TEST_F(LayoutGroupTest, RowsAndColumnsShareTheirLength) {
    // Three children with preferred sizes 50, 60, 70 (both ways) and minimum 20; padding 10 along the
    // row and 5 across it; spacing 10; the children are 40 by 40 before the layout.
    const RowCase cases[] = {
        {"preferred sizes from the start",
         false,
         true,
         false,
         ChildAlignment::UpperLeft,
         400,
         {10, 70, 140},
         {50, 60, 70},
         5,
         {50, 60, 70}},
        {"force expand shares the surplus",
         false,
         true,
         true,
         ChildAlignment::UpperLeft,
         400,
         {10, 130, 260},
         {110, 120, 130},
         5,
         {90, 90, 90}},
        {"too little room lerps towards the minimum",
         false,
         true,
         false,
         ChildAlignment::UpperLeft,
         160,
         {10, 55, 105},
         {35, 40, 45},
         5,
         {50, 60, 70}},
        {"sizes kept, centred",
         false,
         false,
         false,
         ChildAlignment::MiddleCenter,
         400,
         {130, 180, 230},
         {40, 40, 40},
         30,
         {40, 40, 40}},
        {"a column from the top",
         true,
         true,
         false,
         ChildAlignment::UpperLeft,
         400,
         {10, 70, 140},
         {50, 60, 70},
         5,
         {50, 60, 70}},
        {"a column aligned to the bottom right",
         true,
         false,
         false,
         ChildAlignment::LowerRight,
         400,
         {250, 300, 350},
         {40, 40, 40},
         55,
         {40, 40, 40}},
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.name);
        Vector2 containerSize =
            c.vertical ? Vector2(100, c.containerLength) : Vector2(c.containerLength, 100);
        RectTransform* container = MakeRect("row", nullptr, containerSize);
        // Held through the common base so that one set of assignments below serves rows and
        // columns alike.
        HorizontalOrVerticalLayoutGroup* group = nullptr;
        if (c.vertical)
            group = container->GetGameObject()->AddComponent<VerticalLayoutGroup>();
        else
            group = container->GetGameObject()->AddComponent<HorizontalLayoutGroup>();
        // The order is left, right, top, bottom, so the 10s fall along the row or column and the
        // 5s across it.
        group->padding = c.vertical ? RectOffset{5, 5, 10, 10} : RectOffset{10, 10, 5, 5};
        group->spacing = 10;
        group->childAlignment = c.alignment;
        // With control off the children keep their 40 by 40, and the group only positions them.
        group->childControlWidth = group->childControlHeight = c.controlSize;
        group->childForceExpandWidth = group->childForceExpandHeight = c.forceExpand;
        std::vector<RectTransform*> children = AddChildren(container, 3, {40, 40}, 20, 50);
        LayoutRebuilder::ForceRebuildLayoutImmediate(*container);
        for (size_t i = 0; i < children.size(); ++i) {
            const RectTransform& child = *children[i];
            float start = c.vertical ? Top(child) : Left(child);
            float length = c.vertical ? Height(child) : Width(child);
            float crossStart = c.vertical ? Left(child) : Top(child);
            float crossLength = c.vertical ? Width(child) : Height(child);
            // Centred children of fixed size take 3 × 40 + 2 × 10 = 140 of the inner 380. Half of
            // the remaining 240 plus the padding of 10 gives the first start, 130. Aligned to the
            // end, the whole 240 goes in front, which gives 250.
            EXPECT_NEAR(start, c.starts[i], 1e-3f) << "child " << i;
            EXPECT_NEAR(length, c.lengths[i], 1e-3f) << "child " << i;
            // Across the row the inner size is 100 - 10 = 90. A centred child of 40 starts at 5 +
            // 50 / 2 = 30, and one aligned to the far edge at 5 + 50 = 55.
            EXPECT_NEAR(crossStart, c.crossStart, 1e-3f) << "child " << i;
            EXPECT_NEAR(crossLength, c.crossLengths[i], 1e-3f) << "child " << i;
        }
        Engine::Current().Destroy(container->GetGameObject());
    }
}

TEST_F(LayoutGroupTest, InactiveAndIgnoringChildrenTakeNoPlace) {
    RectTransform* row = MakeRect("row", nullptr, {300, 50});
    auto* group = row->GetGameObject()->AddComponent<HorizontalLayoutGroup>();
    // Widths stay at 50 and no surplus is handed out, so the positions below depend only on which
    // children are counted.
    group->childControlWidth = group->childForceExpandWidth = false;
    std::vector<RectTransform*> children = AddChildren(row, 4, {50, 50});
    children[1]->GetGameObject()->SetActive(false);
    children[2]->GetGameObject()->GetComponent<LayoutElement>()->ignoreLayout = true;
    children[2]->SetAnchoredPosition({7, 7});
    // Remembered before the layout, to show that the ignored child stays where it was put by hand.
    Vector3 ignoredAt = children[2]->LocalPosition();
    LayoutRebuilder::ForceRebuildLayoutImmediate(*row);
    EXPECT_FLOAT_EQ(Left(*children[0]), 0);
    // Directly after the first child: had the two in between kept their places, this would be 150.
    EXPECT_FLOAT_EQ(Left(*children[3]), 50);
    EXPECT_EQ(children[2]->LocalPosition(), ignoredAt);
}

TEST_F(LayoutGroupTest, FitterGrowsContentWithItsChildrenEachFrame) {
    RectTransform* viewport = MakeRect("viewport", nullptr, {200, 100});
    // The height starts at 0, so any height seen later comes from the fitter.
    RectTransform* content = MakeRect("content", viewport, {200, 0});
    auto* group = content->GetGameObject()->AddComponent<VerticalLayoutGroup>();
    group->padding = {0, 0, 5, 5};
    group->spacing = 10;
    // The children keep their own height of 40, which the sums below rely on.
    group->childControlHeight = group->childForceExpandHeight = false;
    auto* fitter = content->GetGameObject()->AddComponent<ContentSizeFitter>();
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    AddChildren(content, 3, {200, 40});
    Frames(1);
    EXPECT_FLOAT_EQ(Height(*content), 5 + 3 * 40 + 2 * 10 + 5);
    // Nothing asks for a rebuild here; adding a child has to be enough for the next frame to lay
    // out again.
    AddChildren(content, 1, {200, 40});
    Frames(1);
    EXPECT_FLOAT_EQ(Height(*content), 5 + 4 * 40 + 3 * 10 + 5);
    EXPECT_FLOAT_EQ(Width(*content), 200) << "an unconstrained axis keeps its size";
}

TEST_F(LayoutGroupTest, LabelsAskForTheSizeOfTheirText) {
    Resources::SetRoot(UMBRA_ASSET_DIR); // the packaged fonts
    RectTransform* column = MakeRect("column", nullptr, {300, 400});
    auto* group = column->GetGameObject()->AddComponent<VerticalLayoutGroup>();
    // Otherwise the column would share its spare height among the labels, and they would be taller
    // than their text asks for.
    group->childForceExpandHeight = false;
    RectTransform* label = MakeRect("lblShort", column, {10, 10});
    auto* text = label->GetGameObject()->AddComponent<Text>();
    text->text = "Gold";
    RectTransform* wrapped = MakeRect("lblLong", column, {10, 10});
    auto* longText = wrapped->GetGameObject()->AddComponent<Text>();
    longText->text = "a line of words long enough to wrap more than once at three hundred units";
    LayoutRebuilder::ForceRebuildLayoutImmediate(*column);

    EXPECT_GT(Height(*label), 0);
    EXPECT_FLOAT_EQ(Height(*label), text->PreferredHeight());
    EXPECT_FLOAT_EQ(Height(*wrapped), longText->PreferredHeight());
    EXPECT_GT(Height(*wrapped), 2 * Height(*label)) << "wrapped at the width the column gave it";
    // The group has no spacing or padding set, so the second label starts exactly where the first
    // one ends.
    EXPECT_FLOAT_EQ(Top(*wrapped), Height(*label));
}

// A column of two rows and a label under a size fitter, laid out by the engine's own frames.
class ChangedLayoutTest : public LayoutGroupTest {
protected:
    // Both rows get a minimum of 20, and their preferred sizes are 40 and 50. The font root has to
    // be set before the label is measured.
    void SetUp() override {
        LayoutGroupTest::SetUp();
        Resources::SetRoot(UMBRA_ASSET_DIR); // the packaged fonts
        column = MakeRect("column", nullptr, {300, 100});
        group = column->GetGameObject()->AddComponent<VerticalLayoutGroup>();
        group->childForceExpandHeight = false;
        column->GetGameObject()->AddComponent<ContentSizeFitter>()->verticalFit =
            ContentSizeFitter::FitMode::PreferredSize;
        rows = AddChildren(column, 2, {300, 40}, 20, 40);
        label = MakeRect("lblGold", column, {10, 10})->GetGameObject()->AddComponent<Text>();
        label->text = "Gold";
        // Lets the first layout run and settle, so that it is not counted as a rebuild in the
        // tests.
        Frames(2);
    }
    /// Laid-out trees since the fixture's first frames.
    int64_t RebuildsSince(int64_t before) const { return LayoutRebuilder::RebuildCount() - before; }

    RectTransform* column = nullptr;
    VerticalLayoutGroup* group = nullptr;
    std::vector<RectTransform*> rows;
    Text* label = nullptr;
};

TEST_F(ChangedLayoutTest, AnUnchangedTreeIsNotLaidOutAgainAndEveryKindOfChangeIs) {
    int64_t before = LayoutRebuilder::RebuildCount();
    Frames(5);
    EXPECT_EQ(RebuildsSince(before), 0) << "nothing changed";
    // Assigning a field that does not affect size must not mark the layout as changed.
    label->color = {1, 0, 0, 1};
    rows[0]->GetGameObject()->GetComponent<LayoutElement>()->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(RebuildsSince(before), 0) << "a colour, or enabling what is enabled, lays nothing out";

    // The cases share one tree and run in order, each starting from what the last one left, so
    // they cannot be reordered freely. The top of the second row shows the chain: 40 at first, 65
    // with spacing 25, 0 while the first row is hidden, 65 when it returns, and 0 once the second
    // row is moved to the front. After the case that destroys rows[0], that pointer must not be
    // used again.
    struct Case {
        const char* name;
        std::function<void()> change;
        std::function<float()> measure; // something the layout decides that the change moves
    } cases[] = {
        {"a label's text", [&] { label->text = "Gold\nand more gold"; }, [&] { return Height(*column); }},
        {"an element's preferred size",
         [&] { rows[1]->GetGameObject()->GetComponent<LayoutElement>()->preferredHeight = 90; },
         [&] { return Height(*column); }},
        {"the group's spacing", [&] { group->spacing = 25; }, [&] { return Top(*rows[1]); }},
        {"a row hidden", [&] { rows[0]->GetGameObject()->SetActive(false); }, [&] { return Top(*rows[1]); }},
        {"the row shown again", [&] { rows[0]->GetGameObject()->SetActive(true); },
         [&] { return Top(*rows[1]); }},
        {"the order of rows", [&] { rows[1]->SetAsFirstSibling(); }, [&] { return Top(*rows[1]); }},
        {"a row added",
         [&] {
             // The new row is not stored in `rows`, so indexes 0 and 1 go on naming the fixture's
             // own rows.
             AddChildren(column, 1, {300, 40}, 20, 40);
         },
         [&] { return Height(*column); }},
        {"a row destroyed", [&] { Engine::Current().Destroy(rows[0]->GetGameObject()); },
         [&] { return Height(*column); }},
        {"the column's width",
         [&] {
             // Only the width changes. At 100 units the label's text has to wrap into more lines,
             // which makes the label taller.
             column->SetSizeDelta({100, Height(*column)});
         },
         [&] { return Height(*label->GetRectTransform()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float was = c.measure();
        int64_t rebuilt = LayoutRebuilder::RebuildCount();
        c.change();
        Frames(2); // a destroyed row goes at the end of its frame
        // At least one rather than exactly one, as a change may take more than one pass to work
        // through.
        EXPECT_GE(RebuildsSince(rebuilt), 1);
        // A rebuild alone proves little; the measured value has to move as well.
        EXPECT_NE(c.measure(), was);
        rebuilt = LayoutRebuilder::RebuildCount();
        Frames(3);
        // The sizes the layout itself writes must not count as new changes, or the tree would be
        // laid out again every frame.
        EXPECT_EQ(RebuildsSince(rebuilt), 0) << "settled again";
    }
}

struct GridCase {
    const char* name;
    GridLayoutGroup::Constraint constraint;
    GridLayoutGroup::Corner corner;
    GridLayoutGroup::Axis axis;
    Vector2 lastCell; // left and top of the fifth child
    float preferredHeight;
};

// Three cells take 3 × 100 + 2 × 10 = 320 of the 330. The fifth cell then falls in the second
// column and second row, at (110, 60), and two rows are 110 high. With two columns it opens the
// third row at (0, 120), and three rows are 170 high. Filled downwards in two rows, it heads the
// third column at (220, 0).
TEST_F(LayoutGroupTest, GridFillsCellsFromItsCorner) {
    // Five cells of 100 by 50 with spacing 10 in a grid 330 wide: three fit in a row.
    using G = GridLayoutGroup;
    const GridCase cases[] = {
        {"as many columns as fit",
         G::Constraint::Flexible,
         G::Corner::UpperLeft,
         G::Axis::Horizontal,
         {110, 60},
         110},
        {"two fixed columns",
         G::Constraint::FixedColumnCount,
         G::Corner::UpperLeft,
         G::Axis::Horizontal,
         {0, 120},
         170},
        {"mirrored from the upper right",
         G::Constraint::FixedColumnCount,
         G::Corner::UpperRight,
         G::Axis::Horizontal,
         {110, 120},
         170},
        {"two fixed rows, filled down first",
         G::Constraint::FixedRowCount,
         G::Corner::UpperLeft,
         G::Axis::Vertical,
         {220, 0},
         110},
        {"from the lower left",
         G::Constraint::FixedColumnCount,
         G::Corner::LowerLeft,
         G::Axis::Horizontal,
         {0, 0},
         170},
    };
    for (const GridCase& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform* grid = MakeRect("grid", nullptr, {330, 400});
        auto* layout = grid->GetGameObject()->AddComponent<GridLayoutGroup>();
        layout->cellSize = {100, 50};
        layout->spacing = {10, 10};
        layout->constraint = c.constraint;
        // Set in every case, but the flexible grid still fits three columns, so there the count
        // has no say.
        layout->constraintCount = 2;
        layout->startCorner = c.corner;
        layout->startAxis = c.axis;
        // The children start at 10 by 10 and name no sizes of their own, so 100 by 50 can only
        // come from cellSize.
        std::vector<RectTransform*> cells = AddChildren(grid, 5, {10, 10});
        LayoutRebuilder::ForceRebuildLayoutImmediate(*grid);
        EXPECT_FLOAT_EQ(Width(*cells[4]), 100);
        EXPECT_FLOAT_EQ(Height(*cells[4]), 50);
        EXPECT_FLOAT_EQ(Left(*cells[4]), c.lastCell.x);
        // From the lower left, the rows are mirrored within the 170 high block of cells, not
        // within the 400 high grid. The third row therefore ends up at top 0 rather than 230.
        EXPECT_FLOAT_EQ(Top(*cells[4]), c.lastCell.y);
        // Axis 1 is the height.
        EXPECT_FLOAT_EQ(layout->PreferredSize(1), c.preferredHeight);
        Engine::Current().Destroy(grid->GetGameObject());
    }
}

} // namespace
} // namespace umbra
