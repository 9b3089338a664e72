// The batch hosts' import wait: it must not return while a clip of the
// loaded project is still being opened.  A long MP3 takes the control a
// while to open, and Percent reads 100 all that time.
#include "BatchSite.h"
#include "ImportWatch.h"

#include "support/CoCreate.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using nuv::hosts::BatchSite;
using nuv::hosts::ImportWatch;

TEST(ImportWatch, ReturnsOnlyWhenTheClipsOfTheLoadedProjectAreImported)
{
    const fs::path dir = fs::path(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") / "import-watch";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path sound = dir / "long.mp3";
    // Ten minutes of an 8 kHz sine: 4 800 000 frames.
    const std::string make = "ffmpeg -v error -f lavfi -i 'aevalsrc=0.5*sin(2*PI*440*t):s=8000:d=600' -b:a 32k -y '" +
                             sound.string() + "'";
    ASSERT_EQ(std::system(make.c_str()), 0) << make;
    const fs::path project = dir / "long.xml";
    std::ofstream(project) << "<Lines><MaxPos>30000000</MaxPos><Items><Effect><Checked>-1</Checked><Enabled>-1</Enabled>"
                              "<Selections><Selection><End>28800000</End><FileName>"
                           << sound.string()
                           << "</FileName><StartMSec>-1</StartMSec><EndMSec>-1</EndMSec><OutFileName>long0.tlt</OutFileName>"
                              "</Selection></Selections></Effect></Items></Lines>";

    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    {
        auto control = nuv::test::coCreate<IATimeLines>(CLSID_CATimeLines);
        ASSERT_TRUE(control);
        auto inPlace = control.as<INuvInPlaceControl>();
        BatchSite site({400, 100});
        inPlace->SetSite(&site);
        {
            ImportWatch imports(*control);
            const nuv::Bstr path(project.string());
            ASSERT_EQ(control->Load(0, path.get()), S_OK);
            ASSERT_TRUE(imports.wait(site));
            EXPECT_GE(imports.started(), 1);
            EXPECT_EQ(imports.ended(), imports.started());

            ComPtr<IATimeLine> line;
            ComPtr<IASelection> clip;
            ASSERT_EQ(control->get_Item(0, line.put()), S_OK);
            ASSERT_EQ(line->get_Selection(0, clip.put()), S_OK);
            LONG samples = 0, percent = 0;
            clip->get_Samples(&samples);
            control->get_Percent(&percent);
            // The decoder may add a frame or so of padding at the end.
            EXPECT_GE(samples, 28800000);
            EXPECT_LT(samples, 28800000 + 48000);
            EXPECT_EQ(percent, 100);
        }
        inPlace->SetSite(nullptr);
    }
    CoUninitialize();
}

}  // namespace
