// The demo's undo: whole control documents (GetXMLString), one taken after
// each finished edit.  The history holds the document now shown and, at
// most `limit` of each, the documents before it and those undone after it.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>

namespace nuv::demo {

class UndoHistory {
public:
    explicit UndoHistory(size_t limit = 64) : m_limit(limit ? limit : 1) {}

    // Forgets everything; document is what the control shows now.
    void reset(std::string document);
    // The control now shows document after an edit: the previous one becomes
    // undoable and nothing is redoable.  False (and no change) when the
    // document equals the current one, an edit that changed nothing.
    bool record(std::string document);
    // The document to show instead of the current one, if any.
    std::optional<std::string> undo();
    std::optional<std::string> redo();
    // After a restore the control may write the same state slightly
    // differently; this makes its own text the current one, without history.
    void replaceCurrent(std::string document) { m_current = std::move(document); }

    const std::string& current() const { return m_current; }
    size_t undoCount() const { return m_undo.size(); }
    size_t redoCount() const { return m_redo.size(); }

private:
    size_t m_limit;
    std::string m_current;
    std::deque<std::string> m_undo;  // oldest first
    std::deque<std::string> m_redo;  // the next redo last
};

}  // namespace nuv::demo
