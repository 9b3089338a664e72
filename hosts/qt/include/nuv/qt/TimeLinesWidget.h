// The timeline control as a Qt widget: put it in a layout, load a project,
// connect its signals.  The widget creates the control, gives it a window
// site of its own (frames, input, cursors, tooltips, message boxes, work
// posted to the widget's thread) and turns every event of the control into
// a signal with typed arguments.
//
//   nuv::qt::TimeLinesWidget timeline;
//   timeline.loadProject("song.xml");
//   connect(&timeline, &nuv::qt::TimeLinesWidget::selectItem, [](LONG line) { ... });
//
// The arguments a host may answer through (the proposed values of
// itemChangeing, the Accept of moveSelDrag and moveLineDrag) are LONG
// references: a slot connected with Qt::DirectConnection (or the default
// connection, on the widget's thread) changes them, and the control reads
// them back when the slot returns.  Lines and selections arrive as the
// control's own interfaces, valid for the slot's duration (AddRef to keep one).
//
// Coordinates are the widget's logical pixels.  Created, used and destroyed
// on the thread that owns the widget (the GUI thread).
#pragma once

#include <nuv/NuvAudioTimeLines.h>

#include <QString>
#include <QWidget>

#include <memory>

// What leaves libnuvtimelines-qt.
#define NUV_QT_API __attribute__((visibility("default")))

namespace nuv::qt {

class NUV_QT_API TimeLinesWidget : public QWidget {
    Q_OBJECT

public:
    explicit TimeLinesWidget(QWidget* parent = nullptr);
    ~TimeLinesWidget() override;

    // The control, for everything the automation interface offers; null only
    // when the control could not be created.  Owned by the widget.
    IATimeLines* control() const;
    // Loads a project file (a control document); false when it cannot be read.
    bool loadProject(const QString& path);
    // Whether the wheel pans the view (Ctrl: zooms around the pointer); on
    // unless a host turns it off to use the wheel itself.
    void setWheelNavigation(bool on);
    bool wheelNavigation() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // One signal per event of the control, in the order of its dispatch ids.
    void mouseDown(SHORT x, SHORT y);
    void selectItem(LONG itemIndex);
    void itemChange(LONG itemIndex, LONG selectionIndex, LONG startPos, LONG endPos);
    void mouseUp(SHORT x, SHORT y);
    void posChange();
    void itemCheck(LONG itemIndex);
    void captionMouseDown(LONG itemIndex);
    void lineMouseDown(LONG itemIndex, LONG selection, LONG mouseButton);
    void posChanging(LONG changeType, LONG left, LONG top);
    void itemChangeing(LONG changeType, LONG itemIndex, LONG selectionIndex, LONG& startPos, LONG& endPos,
                       LONG& fadeIn, LONG& fadeOut);
    void viewRangeChange();
    void keyDown(BYTE key);
    void keyUp(BYTE key);
    void startSelDrag(IATimeLine* line, IASelection* selection);
    void moveSelDrag(IATimeLine* line, LONG& accept);
    void endSelDrag(IATimeLine* line, IASelection* selection, LONG oldStartPos, LONG oldEndPos);
    void markerPosChange(LONG oldIndex, LONG newIndex);
    void markerPosChanging(LONG index);
    void endDrawing();
    void startDrawing();
    void situationChange(LONG value, LONG oldIndex, LONG newIndex);
    void startLineDrag(LONG startIndex);
    void moveLineDrag(LONG currentIndex, LONG& accept);
    void endLineDrag(LONG startIndex, LONG endIndex);
    void mouseDblClickSelection(LONG lineIndex, LONG selectionIndex);
    void mouseDblClickHeader(LONG index);
    void operationProcess(LONG percent);
    void selectSelection(LONG itemIndex, LONG selectionIndex);

    // A message box the control asks for (flags: MB_ICON...), on the
    // widget's thread after the call that asked has returned.  With a
    // receiver connected the widget shows nothing itself; otherwise a
    // QMessageBox.
    void messageRequested(const QString& text, const QString& caption, unsigned flags);
    // A file dropped on the widget became a clip: the line and selection index.
    void fileDropped(const QString& file, LONG lineIndex, LONG selectionIndex);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    class Impl;
    friend class Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace nuv::qt
