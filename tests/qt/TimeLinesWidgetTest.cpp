// The Qt widget over its public header: what it shows, how Qt's input
// reaches the control, its signals, file drops.  Offscreen, no display.
#include "BatchSite.h"
#include "ClipPlacement.h"
#include "ImportWatch.h"

#include <nuv/TimeLinesEventTable.h>
#include <nuv/qt/TimeLinesWidget.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHelpEvent>
#include <QImage>
#include <QMetaMethod>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <QUrl>

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

namespace nuv::qt {
namespace {

const QString kOneClip = QStringLiteral(NUV_QT_TEST_PROJECTS "/one_clip.xml");
const QString kFiveLines = QStringLiteral(NUV_RENDER_PROJECTS "/five_lines.xml");

// A copy of a project in a scratch folder: what the control writes beside
// the project it loaded (working files, peaks) stays out of the source tree.
QString scratchCopy(const QString& project, const QTemporaryDir& folder)
{
    const QString copy = folder.path() + "/" + QFileInfo(project).fileName();
    QFile::remove(copy);
    EXPECT_TRUE(QFile::copy(project, copy));
    return copy;
}

// Lets the widget run what it queued (repaints, posted work).
void settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

LONG startOf(IATimeLines& control, LONG line, LONG clip)
{
    ComPtr<IATimeLine> item;
    ComPtr<IASelection> selection;
    LONG start = -1;
    if (SUCCEEDED(control.get_Item(line, item.put())) && item && SUCCEEDED(item->get_Selection(clip, selection.put())) &&
        selection)
        selection->get_StartPos(&start);
    return start;
}

LONG clipCount(IATimeLines& control, LONG line)
{
    ComPtr<IATimeLine> item;
    LONG count = -1;
    if (SUCCEEDED(control.get_Item(line, item.put())) && item)
        item->get_SelectionCount(&count);
    return count;
}

// A pixel of the control's window over the given position on the given line.
QPoint pointAt(IATimeLines& control, LONG position, LONG line, int width)
{
    int x = 0;
    while (x < width && demo::positionAtX(control, x, width) < position)
        ++x;
    int top = 0;
    while (top < 2000 && demo::lineAtY(control, top) != line)
        ++top;
    int bottom = top;
    while (bottom < 2000 && demo::lineAtY(control, bottom) == line)
        ++bottom;
    return {x, (top + bottom) / 2};
}

// The same control without a window, driven by window messages.
struct HeadlessControl {
    hosts::BatchSite site;
    ComPtr<IATimeLines> control;
    ComPtr<INuvInPlaceControl> inPlace;

    HeadlessControl(const QString& project, SIZE size) : site(size)
    {
        CoCreateInstance(CLSID_CATimeLines, nullptr, CLSCTX_INPROC_SERVER, IID_IATimeLines, control.putVoid());
        control->QueryInterface(IID_INuvInPlaceControl, inPlace.putVoid());
        inPlace->SetSite(&site);
        send(WM_SIZE, 0, MAKELPARAM(size.cx, size.cy));
        const Bstr name(project.toStdString());
        control->Load(0, name.get());
        send(WM_PAINT);
    }
    ~HeadlessControl() { inPlace->SetSite(nullptr); }
    void send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        LRESULT result = 0;
        inPlace->OnWindowMessage(message, wParam, lParam, &result);
    }
};

QImage renderedByTheTool(const QString& project, QSize size, const QString& folder)
{
    // Through the shell (std::system), not QProcess: ThreadSanitizer follows
    // the C library's way of starting a child, not Qt's.
    const QString out = folder + "/render.png";
    const std::string command = "'" NUV_TOOL_PATH "' render '" + project.toStdString() + "' '" + out.toStdString() +
                                "' --size " + std::to_string(size.width()) + "x" + std::to_string(size.height());
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return QImage(out).convertToFormat(QImage::Format_RGB32);
}

// Counts the pixels that differ; prints the first.
int differingPixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size()) {
        ADD_FAILURE() << "sizes differ: " << a.width() << "x" << a.height() << " and " << b.width() << "x" << b.height();
        return -1;
    }
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF) && differing++ == 0)
                ADD_FAILURE() << "first difference at " << x << "," << y << ": " << std::hex << a.pixel(x, y) << " vs "
                              << b.pixel(x, y);
    return differing;
}

// ---- the signals and the event list ----

// The table's argument types, as moc spells them.
std::vector<QByteArray> typesOf(const std::vector<const char*>& written)
{
    std::vector<QByteArray> types;
    for (const char* type : written)
        types.push_back(QMetaObject::normalizedType(type));
    return types;
}

TEST(TimeLinesWidget, EveryEventOfTheTableHasItsSignalWithTheTablesArgumentTypes)
{
    struct Entry {
        DISPID id;
        const char* event;
        std::vector<const char*> types;  // as written in the table
    };
#define NUV_QT_IN(Type, Name) #Type
#define NUV_QT_REF(Type, Name) #Type "&"
#define NUV_QT_ENTRY(id, Name, ...) {id, #Name, {__VA_ARGS__}},
    const std::vector<Entry> events = {NUV_TIMELINES_EVENTS(NUV_QT_ENTRY, NUV_QT_IN, NUV_QT_REF)};
#undef NUV_QT_ENTRY
#undef NUV_QT_IN
#undef NUV_QT_REF
    // Every dispatch id of the event interface, once.
    ASSERT_EQ(events.size(), 28u);
    for (size_t i = 0; i < events.size(); ++i)
        EXPECT_EQ(events[i].id, DISPID(i + 1)) << events[i].event;

    // The signal of an event is its name with a small first letter.
    const QMetaObject& meta = TimeLinesWidget::staticMetaObject;
    for (const Entry& entry : events) {
        QByteArray signal(entry.event);
        signal[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(signal[0])));
        std::vector<QByteArray> found;
        bool isSignal = false;
        for (int m = meta.methodOffset(); m < meta.methodCount(); ++m) {
            const QMetaMethod method = meta.method(m);
            if (method.name() != signal)
                continue;
            isSignal = method.methodType() == QMetaMethod::Signal;
            for (const QByteArray& type : method.parameterTypes())
                found.push_back(type);
        }
        EXPECT_TRUE(isSignal) << signal.constData() << " is not a signal of the widget";
        EXPECT_EQ(found, typesOf(entry.types)) << signal.constData();
    }
}

// ---- what the widget shows ----

TEST(TimeLinesWidget, GrabEqualsTheToolsRenderAtEverySize)
{
    QTemporaryDir folder;
    TimeLinesWidget widget;
    widget.resize(640, 300);
    ASSERT_TRUE(widget.loadProject(kFiveLines));
    settle();
    EXPECT_EQ(differingPixels(widget.grab().toImage().convertToFormat(QImage::Format_RGB32),
                              renderedByTheTool(kFiveLines, {640, 300}, folder.path())),
              0);
    // Resized, the control takes the new size and draws it all.
    widget.resize(420, 500);
    settle();
    EXPECT_EQ(differingPixels(widget.grab().toImage().convertToFormat(QImage::Format_RGB32),
                              renderedByTheTool(kFiveLines, {420, 500}, folder.path())),
              0);
}

// ---- input ----

// The widget on screen (offscreen) with three lines, one clip of 100000 ...
// 200000 on the first, 800 x 320 pixels.
class OneClipWidget : public ::testing::Test {
protected:
    void SetUp() override
    {
        widget.resize(size);
        ASSERT_TRUE(widget.loadProject(scratchCopy(kOneClip, folder)));
        widget.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
        settle();
    }
    // Press at from, move through each point, release at the last.
    void drag(QPoint from, const std::vector<QPoint>& moves)
    {
        QTest::mousePress(&widget, Qt::LeftButton, Qt::NoModifier, from);
        for (const QPoint& at : moves)
            QTest::mouseMove(&widget, at);
        QTest::mouseRelease(&widget, Qt::LeftButton, Qt::NoModifier, moves.empty() ? from : moves.back());
        settle();
    }

    QTemporaryDir folder;
    const QSize size{800, 320};
    TimeLinesWidget widget;
    IATimeLines& control = *widget.control();
};

TEST_F(OneClipWidget, MouseDragMovesAClipWhereTheSameWindowMessagesMoveIt)
{
    const QPoint from = pointAt(control, 150000, 0, size.width());
    const QPoint to = from + QPoint(53, 62);  // later, onto the second line

    std::vector<std::pair<SHORT, SHORT>> downs;
    QObject::connect(&widget, &TimeLinesWidget::mouseDown, [&](SHORT x, SHORT y) { downs.emplace_back(x, y); });
    std::vector<QPoint> moves;
    for (int step = 1; step <= 4; ++step)
        moves.push_back(from + (to - from) * step / 4);
    drag(from, moves);

    HeadlessControl headless(kOneClip, {size.width(), size.height()});
    headless.send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x(), from.y()));
    for (const QPoint& at : moves)
        headless.send(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(at.x(), at.y()));
    headless.send(WM_LBUTTONUP, 0, MAKELPARAM(to.x(), to.y()));

    ASSERT_EQ(clipCount(*headless.control, 1), 1) << "the messages did not move the clip to the second line";
    EXPECT_EQ(clipCount(control, 0), 0);
    ASSERT_EQ(clipCount(control, 1), 1);
    EXPECT_NE(startOf(control, 1, 0), 100000);
    EXPECT_EQ(startOf(control, 1, 0), startOf(*headless.control, 1, 0));
    // The press's signal carries the press point.
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0], std::make_pair(SHORT(from.x()), SHORT(from.y())));
}

TEST_F(OneClipWidget, WheelPansTheViewAndCtrlWheelZooms)
{
    const auto view = [&] {
        LONG start = 0, end = 0;
        control.get_StartView(&start);
        control.get_EndView(&end);
        return std::make_pair(start, end);
    };
    const auto wheel = [&](int delta, Qt::KeyboardModifiers modifiers) {
        const QPointF at(400, 100);
        QWheelEvent event(at, widget.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&widget, &event);
    };
    wheel(-120, Qt::NoModifier);  // towards the user: later, a tenth of the view
    EXPECT_EQ(view(), std::make_pair(LONG(50000), LONG(550000)));
    wheel(-60, Qt::NoModifier);   // half a notch: nothing yet
    EXPECT_EQ(view(), std::make_pair(LONG(50000), LONG(550000)));
    wheel(-60, Qt::NoModifier);
    EXPECT_EQ(view(), std::make_pair(LONG(100000), LONG(600000)));
    wheel(120, Qt::ControlModifier);  // away from the user with Ctrl: half as long
    EXPECT_EQ(view().second - view().first, 250000);
    widget.setWheelNavigation(false);
    const auto before = view();
    wheel(-120, Qt::NoModifier);
    EXPECT_EQ(view(), before);
}

TEST(TimeLinesWidget, KeysReachTheControlAsVirtualKeys)
{
    TimeLinesWidget widget;
    widget.resize(400, 200);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    std::vector<int> downs, ups;
    QObject::connect(&widget, &TimeLinesWidget::keyDown, [&](BYTE key) { downs.push_back(key); });
    QObject::connect(&widget, &TimeLinesWidget::keyUp, [&](BYTE key) { ups.push_back(key); });
    QTest::keyClick(&widget, Qt::Key_A);
    QTest::keyClick(&widget, Qt::Key_Delete);
    QTest::keyClick(&widget, Qt::Key_F5);
    EXPECT_EQ(downs, (std::vector<int>{'A', VK_DELETE, 0x74}));
    EXPECT_EQ(ups, downs);
}

TEST_F(OneClipWidget, HoverShowsTheControlsCursorAndTheClipsTip)
{
    // The control's cursor over a clip's start edge and over its body.
    const QPoint edge = pointAt(control, 100000, 0, size.width());
    const QPoint body = pointAt(control, 150000, 0, size.width());
    QTest::mouseMove(&widget, edge);
    const Qt::CursorShape overEdge = widget.cursor().shape();
    QTest::mouseMove(&widget, body);
    const Qt::CursorShape overBody = widget.cursor().shape();
    EXPECT_EQ(overEdge, Qt::SplitHCursor);
    EXPECT_EQ(overBody, Qt::SizeAllCursor);

    // A clip's tip is shown where Qt asks for one over it, and only there.
    QCursor::setPos(widget.mapToGlobal(body));
    ComPtr<IATimeLine> line;
    ComPtr<IASelection> clip;
    control.get_Item(0, line.put());
    line->get_Selection(0, clip.put());
    const Bstr tip("Drums & bass");
    clip->put_ToolTipText(tip.get());
    settle();
    const auto askForTip = [&](QPoint at) {
        QHelpEvent event(QEvent::ToolTip, at, widget.mapToGlobal(at));
        QApplication::sendEvent(&widget, &event);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    EXPECT_TRUE(askForTip(body).contains("Drums &amp; bass")) << askForTip(body).toStdString();
    // Off the clip the tip goes (Qt hides it after a moment).
    askForTip(pointAt(control, 400000, 1, size.width()));
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 5000));
}

// ---- signals that answer ----

TEST_F(OneClipWidget, ADirectSlotThatRefusesTheDropKeepsTheClipOnItsLine)
{
    std::vector<LONG> offeredLines;
    QObject::connect(
        &widget, &TimeLinesWidget::moveSelDrag, &widget,
        [&](IATimeLine* line, LONG& accept) {
            LONG index = -1;
            if (line)
                line->get_Index(&index);
            offeredLines.push_back(index);
            EXPECT_EQ(accept, 1);
            if (index == 1)
                accept = 0;  // not onto the second line
        },
        Qt::DirectConnection);
    int started = 0;
    QObject::connect(&widget, &TimeLinesWidget::startSelDrag, [&](IATimeLine* line, IASelection* selection) {
        EXPECT_TRUE(line && selection);
        ++started;
    });
    const QPoint from = pointAt(control, 150000, 0, size.width());
    const QPoint onSecond = pointAt(control, 150000, 1, size.width());
    const QPoint onThird = pointAt(control, 150000, 2, size.width());

    drag(from, {from + QPoint(10, 10), onSecond});
    EXPECT_EQ(started, 1);
    EXPECT_NE(std::find(offeredLines.begin(), offeredLines.end(), 1), offeredLines.end());
    EXPECT_EQ(clipCount(control, 0), 1);
    EXPECT_EQ(clipCount(control, 1), 0);
    EXPECT_EQ(startOf(control, 0, 0), 100000);

    // The third line is not refused: the same drag there moves the clip.
    drag(from, {from + QPoint(10, 10), onThird});
    EXPECT_EQ(clipCount(control, 2), 1);
}

TEST_F(OneClipWidget, ItemChangeingSlotAdjustsTheEdgeTheControlWrites)
{
    // Every proposed start edge snaps down to a multiple of 10000.
    QObject::connect(
        &widget, &TimeLinesWidget::itemChangeing, &widget,
        [&](LONG changeType, LONG, LONG, LONG& start, LONG&, LONG&, LONG&) {
            if (changeType == 2)
                start -= start % 10000;
        },
        Qt::DirectConnection);
    std::vector<std::vector<LONG>> changes;
    QObject::connect(&widget, &TimeLinesWidget::itemChange, [&](LONG line, LONG clip, LONG start, LONG end) {
        changes.push_back({line, clip, start, end});
    });
    const QPoint edge = pointAt(control, 100000, 0, size.width());
    drag(edge, {edge + QPoint(7, 0), edge + QPoint(23, 0)});
    const LONG start = startOf(control, 0, 0);
    EXPECT_GT(start, 100000);
    EXPECT_EQ(start % 10000, 0);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0], (std::vector<LONG>{0, 0, start, 200000}));
}

// ---- files dropped on the widget ----

struct DropFixture {
    QTemporaryDir folder;
    TimeLinesWidget widget;
    QMimeData data;

    DropFixture(const QString& file)
    {
        widget.resize(800, 320);
        widget.loadProject(scratchCopy(kOneClip, folder));
        data.setUrls({QUrl::fromLocalFile(file)});
        widget.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&widget));
    }
    bool enter(QPoint at)
    {
        QDragEnterEvent event(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&widget, &event);
        return event.isAccepted();
    }
    void move(QPoint at)
    {
        QDragMoveEvent event(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&widget, &event);
    }
    void drop(QPoint at)
    {
        QDropEvent event(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&widget, &event);
    }
    void leave()
    {
        QDragLeaveEvent event;
        QApplication::sendEvent(&widget, &event);
    }
};

TEST(TimeLinesWidget, ADroppedSoundFileBecomesAClipWhereTheDragLeftIt)
{
    DropFixture fixture(NUV_TEST_MEDIA_DIR "/drums.flac");
    IATimeLines& control = *fixture.widget.control();
    const QPoint enter = pointAt(control, 300000, 1, 800);
    const QPoint dropAt = pointAt(control, 350000, 2, 800);
    QString dropped;
    LONG droppedLine = -1, droppedClip = -1;
    QObject::connect(&fixture.widget, &TimeLinesWidget::fileDropped, [&](const QString& file, LONG line, LONG clip) {
        dropped = file;
        droppedLine = line;
        droppedClip = clip;
    });
    int offers = 0;
    QObject::connect(&fixture.widget, &TimeLinesWidget::moveSelDrag, [&](IATimeLine*, LONG&) { ++offers; });

    int startedDrags = 0;
    QObject::connect(&fixture.widget, &TimeLinesWidget::startSelDrag, [&](IATimeLine*, IASelection*) { ++startedDrags; });
    ASSERT_TRUE(fixture.enter(enter));
    EXPECT_EQ(startedDrags, 1);
    EXPECT_EQ(clipCount(control, 1), 1);  // the clip follows the drag from where it entered
    fixture.move(enter + QPoint(20, 30));
    fixture.move(dropAt);
    fixture.drop(dropAt);
    settle();
    EXPECT_GT(offers, 0);  // the control asked about the lines on the way, as for its own drags
    EXPECT_EQ(clipCount(control, 1), 0);
    ASSERT_EQ(clipCount(control, 2), 1);
    EXPECT_EQ(dropped, QStringLiteral(NUV_TEST_MEDIA_DIR "/drums.flac"));
    EXPECT_EQ(droppedLine, 2);
    EXPECT_EQ(droppedClip, 0);
    // Where the pointer took it: it entered over 300000 and went to the pixel of 350000.
    const LONG start = startOf(control, 2, 0);
    const LONG perPixel = demo::positionAtX(control, dropAt.x() + 1, 800) - demo::positionAtX(control, dropAt.x(), 800);
    EXPECT_LE(std::abs(start - 350000), perPixel);
    ComPtr<IATimeLine> line;
    ComPtr<IASelection> clip;
    control.get_Item(2, line.put());
    line->get_Selection(0, clip.put());
    Bstr name;
    clip->get_FileName(name.put());
    EXPECT_EQ(name.utf8(), NUV_TEST_MEDIA_DIR "/drums.flac");
    // Once its source has opened, the clip is as long as the source.
    LONG samples = 0;
    EXPECT_TRUE(QTest::qWaitFor([&] { return SUCCEEDED(clip->get_Samples(&samples)) && samples > 0; }, 60000));
    LONG end = 0;
    clip->get_EndPos(&end);
    EXPECT_EQ(end - start, samples);
}

TEST(TimeLinesWidget, ADragThatLeavesOrIsNoSoundAddsNothing)
{
    {
        DropFixture fixture(NUV_TEST_MEDIA_DIR "/drums.flac");
        IATimeLines& control = *fixture.widget.control();
        LONG lines = 0;
        control.get_Count(&lines);
        ASSERT_TRUE(fixture.enter({400, 400 - 120}));  // below the last line: a new one
        LONG during = 0;
        control.get_Count(&during);
        EXPECT_EQ(during, lines + 1);
        fixture.move({420, 150});
        fixture.leave();
        LONG after = 0;
        control.get_Count(&after);
        EXPECT_EQ(after, lines);
        EXPECT_EQ(clipCount(control, 0), 1);
        EXPECT_EQ(startOf(control, 0, 0), 100000);
    }
    {
        DropFixture fixture(kOneClip);  // a document, not a sound: found out where it is dropped
        std::vector<QString> messages;
        QObject::connect(&fixture.widget, &TimeLinesWidget::messageRequested,
                         [&](const QString& text, const QString&, unsigned) { messages.push_back(text); });
        int dropped = 0;
        QObject::connect(&fixture.widget, &TimeLinesWidget::fileDropped, [&] { ++dropped; });
        ASSERT_TRUE(fixture.enter({400, 280}));  // below the lines
        fixture.move({430, 290});
        fixture.drop({430, 290});
        settle();
        LONG lines = 0;
        fixture.widget.control()->get_Count(&lines);
        EXPECT_EQ(lines, 3);
        EXPECT_EQ(dropped, 0);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_TRUE(messages[0].contains("one_clip.xml")) << messages[0].toStdString();
    }
}

}  // namespace
}  // namespace nuv::qt
