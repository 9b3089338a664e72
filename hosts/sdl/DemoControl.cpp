/*
 * Wraps creating, feeding and saving the timeline control, and writes the small text files that
 * describe its state. Creation comes first, since the other methods use the two interface pointers
 * without checking them. Loading either reads a project file or builds the built-in project, then
 * adds the extra sound files. The built-in project also leaves clip spans behind, which the caller
 * applies once the sources have opened.
 */
#include "DemoControl.h"

#include "EditorCommands.h"

#include <cstdio>

namespace nuv::sdlhost {

DemoControl DemoControl::create()
{
    DemoControl demo;
    // The second call needs the control from the first and is skipped when that fails. If only the
    // second fails, the empty result returned below lets go of the control as well.
    if (FAILED(CoCreateInstance(CLSID_CATimeLines, nullptr, CLSCTX_INPROC_SERVER, IID_IATimeLines,
                                demo.control.putVoid())) ||
        FAILED(demo.control->QueryInterface(IID_INuvInPlaceControl, demo.inPlace.putVoid()))) {
        std::fprintf(stderr, "nuvtimeline-demo: the timeline control cannot be created\n");
        return {};
    }
    return demo;
}

LRESULT DemoControl::send(UINT message, WPARAM wParam, LPARAM lParam) const
{
    // Stays 0 when the control sets no result for the message.
    LRESULT result = 0;
    inPlace->OnWindowMessage(message, wParam, lParam, &result);
    return result;
}

bool DemoControl::loadProject(const DemoOptions& options)
{
    if (!loadProjectFile(options))
        return false;
    // A sound that cannot be added is reported and skipped; the load still counts as a success.
    for (const std::string& file : options.addFiles)
        if (!addClipOfFile(*control, file, -1, 0))
            std::fprintf(stderr, "nuvtimeline-demo: '%s' cannot be opened as a sound\n", file.c_str());
    return true;
}

bool DemoControl::loadProjectFile(const DemoOptions& options)
{
    if (options.projectFile.empty()) {
        DemoProjectReport report = buildDemoProject(*control);
        // Failures while building are printed, and the project is used with what could be built.
        for (const std::string& failure : report.failures)
            std::fprintf(stderr, "nuvtimeline-demo: building the demo project: %s\n", failure.c_str());
        spansAfterImport = std::move(report.spansAfterImport);
        return true;
    }
    const Bstr path(options.projectFile);
    // Compared with S_OK and not tested with FAILED, so a success code such as S_FALSE also counts
    // as a failure.
    if (control->Load(0, path.get()) != S_OK) {
        std::fprintf(stderr, "nuvtimeline-demo: '%s' cannot be read as a project\n", options.projectFile.c_str());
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
    // Large enough: the labels and newlines take 111 characters, and ten 32-bit numbers at most 11
    // each.
    char text[512];
    std::snprintf(text, sizeof text,
                  "start_view %d\nend_view %d\nheader_length %d\nscale_height %d\nlines %d\nwidth %d\nheight %d\n"
                  "playing %d\nmove_cursor %d\nimport_percent %d\n",
                  startView, endView, header, scaleHeight, count, clientSize.cx, clientSize.cy, playing ? 1 : 0,
                  moveCursor, percent);
    return text;
}

bool writeFileAtomically(const std::string& path, const std::string& text)
{
    // Beside the target, so the rename stays within one file system and can replace the file in
    // one step.
    const std::string temporary = path + ".part";
    std::FILE* f = std::fopen(temporary.c_str(), "w");
    if (!f)
        return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // Closing comes first, so buffered data is flushed and its errors are seen before the rename.
    // On a failure the temporary file is removed and the file at path stays as it was.
    if (std::fclose(f) != 0 || !written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace nuv::sdlhost
