#include "ProjectSession.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>

namespace nuv::tools {

std::unique_ptr<ProjectSession> ProjectSession::create(const char* command, SIZE clientSize)
{
    ComPtr<IATimeLines> control;
    ComPtr<INuvInPlaceControl> inPlace;
    if (FAILED(CoCreateInstance(CLSID_CATimeLines, nullptr, CLSCTX_INPROC_SERVER, IID_IATimeLines, control.putVoid())) ||
        !control || FAILED(control->QueryInterface(IID_INuvInPlaceControl, inPlace.putVoid())) || !inPlace) {
        std::fprintf(stderr, "nuvtimeline %s: the control cannot be created\n", command);
        return nullptr;
    }
    return std::unique_ptr<ProjectSession>(
        new ProjectSession(command, clientSize, std::move(control), std::move(inPlace)));
}

ProjectSession::ProjectSession(const char* command, SIZE clientSize, ComPtr<IATimeLines> control,
                               ComPtr<INuvInPlaceControl> inPlace)
    : m_command(command), m_control(std::move(control)), m_inPlace(std::move(inPlace)), m_site(clientSize)
{
    m_inPlace->SetSite(&m_site);
    LRESULT result = 0;
    m_inPlace->OnWindowMessage(WM_SIZE, 0, MAKELPARAM(clientSize.cx, clientSize.cy), &result);
    m_imports = std::make_unique<hosts::ImportWatch>(*m_control);
}

ProjectSession::~ProjectSession()
{
    m_imports.reset();
    m_inPlace->SetSite(nullptr);
}

bool ProjectSession::load(const std::string& path)
{
    const Bstr name(path);
    if (m_control->Load(0, name.get()) == S_OK)
        return true;
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        std::fprintf(stderr, "nuvtimeline %s: '%s': %s\n", m_command, path.c_str(), std::strerror(errno));
    else
        std::fprintf(stderr, "nuvtimeline %s: '%s' cannot be read as a project (not a project file)\n", m_command,
                     path.c_str());
    return false;
}

bool ProjectSession::waitForImports()
{
    if (m_imports->wait(m_site))
        return true;
    std::fprintf(stderr, "nuvtimeline %s: the imports did not finish in time\n", m_command);
    return false;
}

void ProjectSession::paint()
{
    LRESULT result = 0;
    m_inPlace->OnWindowMessage(WM_PAINT, 0, 0, &result);
}

}  // namespace nuv::tools
