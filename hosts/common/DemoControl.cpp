/*
 * Creates the timeline control, fills it with a project, and provides the saving, state text and
 * file writing that go with it. A caller creates the control, tests it, and only then sends
 * messages or loads. loadProject settles the working folder of the built-in project before any
 * clip exists, then loads or builds, then appends the extra sound files. Problems met while
 * loading go through the report callback, whereas create writes to standard error itself.
 */
#include "DemoControl.h"

#include "DemoFolders.h"
#include "EditorCommands.h"

#include <cstdio>

namespace nuv::demo {

DemoControl DemoControl::create()
{
    DemoControl demo;
    if (FAILED(CoCreateInstance(CLSID_CATimeLines, nullptr, CLSCTX_INPROC_SERVER, IID_IATimeLines,
                                demo.control.putVoid())) ||
        FAILED(demo.control->QueryInterface(IID_INuvInPlaceControl, demo.inPlace.putVoid()))) {
        std::fprintf(stderr, "nuvtimeline-demo: the timeline control cannot be created\n");
        // A fresh object is returned so that a control without its in-place interface is released
        // and both members are null.
        return {};
    }
    return demo;
}

LRESULT DemoControl::send(UINT message, WPARAM wParam, LPARAM lParam) const
{
    // Stays 0 when the control sets no result; the return value of OnWindowMessage is dropped.
    LRESULT result = 0;
    inPlace->OnWindowMessage(message, wParam, lParam, &result);
    return result;
}

bool DemoControl::loadProject(const DemoOptions& options)
{
    // A project file names its own working folder (the folder beside it),
    // where Load opens its clips and where what the demo adds goes too; a
    // later change of WorkingDir would leave those clips' working files
    // behind.  The built-in project is made anew on every run, in a folder
    // of the demo's own: nothing in it is used again.
    if (options.projectFile.empty()) {
        // Kept in a member because the claim's lock lasts only as long as the object holding it.
        workingFolder = WorkingFolderClaim(options.projectFile, processEnvironment());
        const std::string& path = workingFolder.folder();
        if (path.empty()) {
            report("no working folder can be made in the temporary folder; the control's own is used");
        } else {
            const Bstr folder(path);
            control->put_WorkingDir(folder.get());
            // Runs before anything is built, so what an earlier run left in this folder is not in
            // use and can go.
            control->ClearNotUsesTempFile();
        }
    }
    // An unreadable project ends the load, but an added sound that cannot be opened is only
    // reported and the result stays true.
    if (!loadProjectFile(options))
        return false;
    for (const std::string& file : options.addFiles)
        if (!addClipOfFile(*control, file, -1, 0))
            report("'" + file + "' cannot be opened as a sound");
    return true;
}

void DemoControl::clearUnusedWorkingFiles() const
{
    control->ClearNotUsesTempFile();
}

bool DemoControl::loadProjectFile(const DemoOptions& options)
{
    if (options.projectFile.empty()) {
        DemoProjectReport built = buildDemoProject(*control, thumbnails);
        for (const std::string& failure : built.failures)
            report("building the demo project: " + failure);
        spansAfterImport = std::move(built.spansAfterImport);
        // Failures while building are reported one by one, and the demo goes on with whatever was
        // built.
        return true;
    }
    const Bstr path(options.projectFile);
    // Compared with S_OK rather than tested with FAILED, so any other success code counts as
    // unreadable too; saveProject does the same.
    if (control->Load(0, path.get()) != S_OK) {
        report("'" + options.projectFile + "' cannot be read as a project");
        return false;
    }
    return true;
}

bool DemoControl::saveProject(const std::string& path) const
{
    const Bstr name(path);
    return control->Save(0, name.get()) == S_OK;
}

std::string describeView(IATimeLines& control, SIZE clientSize, bool playing)
{
    LONG startView = 0, endView = 0, header = 0, scaleHeight = 0, count = 0, moveCursor = -1;
    control.get_StartView(&startView);
    control.get_EndView(&endView);
    control.GetLengthHeader(&header);
    control.GetHeightScale(&scaleHeight);
    control.get_Count(&count);
    control.GetMoveCursorPos(&moveCursor);
    LONG percent = 100;
    control.get_Percent(&percent);
    LONG startSelect = 0, endSelect = 0;
    ComPtr<IAScale> scale;
    if (SUCCEEDED(control.get_Scale(scale.put())) && scale) {
        scale->get_StartSelect(&startSelect);
        scale->get_EndSelect(&endSelect);
    }
    // Twelve labels with numbers of at most 11 characters stay under 300 characters, so nothing is
    // cut off.
    char text[512];
    std::snprintf(text, sizeof text,
                  "start_view %d\nend_view %d\nheader_length %d\nscale_height %d\nlines %d\nwidth %d\nheight %d\n"
                  "playing %d\nmove_cursor %d\nimport_percent %d\nstart_select %d\nend_select %d\n",
                  startView, endView, header, scaleHeight, count, clientSize.cx, clientSize.cy, playing ? 1 : 0,
                  moveCursor, percent, startSelect, endSelect);
    return text;
}

bool writeFileAtomically(const std::string& path, const std::string& text)
{
    // Beside the target, hence on the same file system, where rename can replace the old file in
    // one step.
    const std::string temporary = path + ".part";
    std::FILE* f = std::fopen(temporary.c_str(), "w");
    if (!f)
        return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // fclose stands first so that the file is closed whatever else failed, and because buffered
    // data may only hit a full disk there. On failure the old file at path is left as it was.
    if (std::fclose(f) != 0 || !written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace nuv::demo
