/*
 * Checks a linear history of whole documents: reset sets the starting one, record adds a step
 * after the current one, and undo and redo return the neighbour they reach, or an empty result at
 * either end.
 */
#include "UndoHistory.h"

#include <gtest/gtest.h>

namespace nuv::demo {
namespace {

TEST(UndoHistory, UndoAndRedoWalkTheRecordedDocuments)
{
    UndoHistory history;
    history.reset("a");
    EXPECT_FALSE(history.undo());
    EXPECT_TRUE(history.record("b"));
    EXPECT_TRUE(history.record("c"));
    EXPECT_EQ(history.undo(), "b");
    EXPECT_EQ(history.undo(), "a");
    EXPECT_FALSE(history.undo());
    EXPECT_EQ(history.current(), "a");
    EXPECT_EQ(history.redo(), "b");
    EXPECT_EQ(history.redo(), "c");
    EXPECT_FALSE(history.redo());
}

TEST(UndoHistory, AnEditAfterUndoDropsTheRedo)
{
    UndoHistory history;
    history.reset("a");
    history.record("b");
    history.undo();
    // Recording "x" while standing at "a" discards the step to "b", so "a" now has only "x" after
    // it.
    EXPECT_TRUE(history.record("x"));
    EXPECT_FALSE(history.redo());
    EXPECT_EQ(history.undo(), "a");
}

TEST(UndoHistory, AnUnchangedDocumentIsNoStep)
{
    UndoHistory history;
    history.reset("a");
    EXPECT_FALSE(history.record("a"));
    EXPECT_EQ(history.undoCount(), 0u);
    history.record("b");
    history.undo();
    EXPECT_FALSE(history.record("a"));  // the redo survives a non-edit
    EXPECT_EQ(history.redo(), "b");
}

TEST(UndoHistory, TheOldestStepsGoBeyondTheLimit)
{
    // With a limit of 2, four records over "0" leave "2" as the floor: two undos reach it from
    // "4".
    UndoHistory history(2);
    history.reset("0");
    for (const char* document : {"1", "2", "3", "4"})
        history.record(document);
    EXPECT_EQ(history.undoCount(), 2u);
    EXPECT_EQ(history.undo(), "3");
    EXPECT_EQ(history.undo(), "2");
    EXPECT_FALSE(history.undo());
    EXPECT_EQ(history.redo(), "3");
    EXPECT_EQ(history.redo(), "4");
}

}  // namespace
}  // namespace nuv::demo
