/*
 * Checks the per-thread error slot behind SetErrorInfo and GetErrorInfo, and the error object
 * placed there from an EXCEPINFO. The first test walks the slot through set, read and clear; the
 * second fills an EXCEPINFO partly by hand and partly through a deferred callback, then reads the
 * texts back from the published object. A successful read empties the slot, so a check that
 * expects an error needs a fresh set before it.
 */
#include "platform/com/ErrorInfo.h"

#include <nuv/BstrUtf8.h>

#include <gtest/gtest.h>

#include <thread>

using nuv::com::ErrorInfo;

namespace {

std::string sourceOf(IErrorInfo* error)
{
    nuv::Bstr text;
    EXPECT_EQ(error->GetSource(text.put()), S_OK);
    return text.utf8();
}

// Reached only through pfnDeferredFillIn, so its values appear in the error only if the conversion
// makes that call.
HRESULT fillLater(EXCEPINFO* info)
{
    info->bstrDescription = SysAllocString(u"filled later");
    info->dwHelpContext = 77;
    return S_OK;
}

}  // namespace

TEST(ErrorInfo, BelongsToOneThreadAndIsHandedOverOnce)
{
    ComPtr<IErrorInfo> none;
    EXPECT_EQ(GetErrorInfo(0, none.put()), S_FALSE);
    EXPECT_FALSE(none);

    auto error = ErrorInfo::create(u"Source", u"Description", u"", 0, E_FAIL);
    ASSERT_EQ(SetErrorInfo(0, error.get()), S_OK);
    // Looks while the error is still pending on the main thread; after the read below, S_FALSE
    // would prove nothing about threads.
    std::thread other([] {
        ComPtr<IErrorInfo> seen;
        EXPECT_EQ(GetErrorInfo(0, seen.put()), S_FALSE);
    });
    other.join();

    ComPtr<IErrorInfo> taken;
    ASSERT_EQ(GetErrorInfo(0, taken.put()), S_OK);
    EXPECT_EQ(taken.get(), static_cast<IErrorInfo*>(error.get()));
    EXPECT_EQ(GetErrorInfo(0, none.put()), S_FALSE);  // cleared by the first read

    ASSERT_EQ(SetErrorInfo(0, error.get()), S_OK);
    ASSERT_EQ(SetErrorInfo(0, nullptr), S_OK);  // null clears
    EXPECT_EQ(GetErrorInfo(0, none.put()), S_FALSE);

    EXPECT_EQ(SetErrorInfo(1, error.get()), E_INVALIDARG);
    EXPECT_EQ(GetErrorInfo(0, nullptr), E_POINTER);
}

TEST(ErrorInfo, MadeFromWhatAFailedInvokeReported)
{
    EXCEPINFO info{};
    info.bstrSource = SysAllocString(u"Host sink");
    info.bstrHelpFile = SysAllocString(u"help.chm");
    info.pfnDeferredFillIn = &fillLater;
    ASSERT_EQ(nuv::com::setErrorInfoFromExcepInfo(info, DISP_E_EXCEPTION), S_OK);
    // The caller's strings stay the caller's; the fill-in's were freed (ASan).
    EXPECT_EQ(nuv::Utf8FromBstr(info.bstrSource), "Host sink");
    // Freed before the error is read, so the texts compared below must be the error's own copies.
    SysFreeString(info.bstrSource);
    SysFreeString(info.bstrHelpFile);

    ComPtr<IErrorInfo> error;
    ASSERT_EQ(GetErrorInfo(0, error.put()), S_OK);
    EXPECT_EQ(sourceOf(error.get()), "Host sink");
    nuv::Bstr description, helpFile;
    ASSERT_EQ(error->GetDescription(description.put()), S_OK);
    EXPECT_EQ(description.utf8(), "filled later");
    ASSERT_EQ(error->GetHelpFile(helpFile.put()), S_OK);
    EXPECT_EQ(helpFile.utf8(), "help.chm");
    DWORD context = 0;
    ASSERT_EQ(error->GetHelpContext(&context), S_OK);
    EXPECT_EQ(context, 77u);
    // Starts as another GUID, so GUID_NULL afterwards shows that the call wrote it.
    GUID guid = IID_IFont;
    ASSERT_EQ(error->GetGUID(&guid), S_OK);
    EXPECT_EQ(guid, GUID_NULL);
    ErrorInfo* own = nuv::com::implementationOf<ErrorInfo>(error.get());
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->code(), DISP_E_EXCEPTION);
    EXPECT_EQ(error->GetSource(nullptr), E_POINTER);

    // Nothing reported: an error with empty texts, still set.
    ASSERT_EQ(nuv::com::setErrorInfoFromExcepInfo(EXCEPINFO{}, E_FAIL), S_OK);
    ASSERT_EQ(GetErrorInfo(0, error.put()), S_OK);
    EXPECT_EQ(sourceOf(error.get()), "");
}
