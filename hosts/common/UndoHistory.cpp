/*
 * Moves whole documents between m_undo, m_current and m_redo, so that a step back can be taken
 * forward again until a new edit is recorded.
 */
#include "UndoHistory.h"

namespace nuv::demo {

void UndoHistory::reset(std::string document)
{
    m_current = std::move(document);
    m_undo.clear();
    m_redo.clear();
}

bool UndoHistory::record(std::string document)
{
    if (document == m_current)
        return false;
    m_undo.push_back(std::move(m_current));
    if (m_undo.size() > m_limit)
        m_undo.pop_front();
    m_current = std::move(document);
    m_redo.clear();
    return true;
}

std::optional<std::string> UndoHistory::undo()
{
    if (m_undo.empty())
        return std::nullopt;
    m_redo.push_back(std::move(m_current));
    m_current = std::move(m_undo.back());
    m_undo.pop_back();
    return m_current;
}

std::optional<std::string> UndoHistory::redo()
{
    if (m_redo.empty())
        return std::nullopt;
    // No limit check is needed: record clears m_redo, and undo and redo only move entries, so both
    // stacks together stay within m_limit.
    m_undo.push_back(std::move(m_current));
    m_current = std::move(m_redo.back());
    m_redo.pop_back();
    return m_current;
}

}  // namespace nuv::demo
