// The automation surface of the timeline control: enumerations, class and
// interface ids, the seven dual interfaces and the event dispatch ids.
// Members are in dispatch-id order; each comment gives the dispatch id.
#pragma once

#include <nuv/ComInterfaces.h>
#include <nuv/TimeLinesEventTable.h>

// ---- enumerations ----
enum ToolTipStyle : LONG { ttRect = 0, ttBalloon = 1 };
// The enumerators are unscoped and sit in the global namespace next to those of the other enums,
// so a new one needs a name that no other enum here uses; the short prefixes (vt, st, tts, bs, cs,
// scs, a, md) keep them apart. The LONG base fixes the size at four bytes, the width of a VT_I4
// argument, so the numbers are part of the binary contract and must not be renumbered.
enum ScrollVisibleType : LONG { vtNo = 0, vtYes = 1, vtAuto = 2 };
// With a fixed underlying type an enum variable can hold any LONG, not just 0 to 7. A late-bound
// client can therefore pass 99 to put_ScaleType and it arrives as a valid C++ value, so an
// implementation or a switch over this type needs a branch for numbers that are not listed.
enum ScaleType : LONG { stFrame = 0, stTime1 = 1, stTime2 = 2, stTime3 = 3, stTime4 = 4, stTime5 = 5, stTime6 = 6, stTime7 = 7 };
// Has the same values as ToolTipStyle (0 and 1) but is a distinct C++ type: IAMarkers takes this
// one and IASelection the other. Passing ttBalloon where ttsBalloon is expected does not compile,
// although both are 1 on the wire.
enum ToolTipStyleMarker : LONG { ttsRect = 0, ttsBalloon = 1 };
enum BorderStyle : LONG { bsNone = 0, bsSingle = 1, bsLowered = 2, bsRaised = 3 };
enum CursorStyle : LONG { csSolid = 0, csDotDot = 1, csDot = 2 };
enum CursorType : LONG { scsNone = 0, scsScale = 1, scsFull = 2 };
enum Align : LONG { aLeft = 0, aRight = 1, aCentre = 2 };
enum ModeDraw : LONG { mdUp = 0, mdDown = 1, mdCentre = 2 };

// ---- identifiers ----
inline constexpr GUID LIBID_NuvAudioTimeLines = {0xB522999E, 0x93B6, 0x4786, {0x8F, 0xCC, 0x6E, 0x44, 0xE6, 0x4E, 0xF7, 0x8F}};
// One class id for each of the seven dual interfaces, in the same order as the interface ids that
// follow. A CLSID names the class to create and an IID the interface to ask an object for; both
// are plain GUIDs in C++, so the compiler does not notice if they are swapped in a call. Being
// inline constexpr, they can be included in many source files and still be one definition each,
// with no separate GUID library to link.
inline constexpr CLSID CLSID_CATimeLines = {0xA06B409D, 0xB1E7, 0x47DD, {0xBA, 0xC7, 0x0F, 0xCE, 0xA5, 0x27, 0x5D, 0x83}};
inline constexpr CLSID CLSID_CATimeLine = {0xDA9119BB, 0x47BD, 0x4AC5, {0x9B, 0x78, 0x26, 0x11, 0xEC, 0x52, 0xC8, 0x48}};
inline constexpr CLSID CLSID_CASelection = {0x9A279B43, 0x684A, 0x4DE6, {0x9E, 0x23, 0x76, 0xA4, 0x8F, 0xAD, 0xC8, 0xEA}};
inline constexpr CLSID CLSID_CAMarkers = {0xAED029D7, 0x2A30, 0x4335, {0xB0, 0x4E, 0x4E, 0xB7, 0xC9, 0xF0, 0x58, 0x69}};
inline constexpr CLSID CLSID_CAScale = {0x158CEC30, 0x90A6, 0x4900, {0x9B, 0xDE, 0x4F, 0xAE, 0x6F, 0x91, 0xA2, 0x6B}};
inline constexpr CLSID CLSID_CAScrollBarOptions = {0x8D490A41, 0xC04D, 0x4A91, {0xA2, 0x4E, 0xF4, 0x3A, 0xF5, 0x1C, 0xFA, 0x54}};
inline constexpr CLSID CLSID_CAItemColors = {0xEA7FFB22, 0xCDEB, 0x40A5, {0x94, 0x14, 0x64, 0x63, 0xBC, 0x6A, 0x19, 0x92}};
// An interface id stands for an exact list of methods in an exact order. If slots are added,
// removed or reordered under the same id, a client built against the earlier layout still gets its
// pointer from QueryInterface and then calls the wrong slot. A changed layout therefore needs a
// new id.
inline constexpr IID IID_IATimeLines = {0x5A6F0DBB, 0x03DF, 0x47C9, {0x81, 0xDA, 0xCB, 0xE3, 0xB7, 0xF4, 0x77, 0xF1}};
inline constexpr IID IID_IATimeLine = {0x1C8C140B, 0x7DDE, 0x4BB7, {0x96, 0xD6, 0x7E, 0x53, 0x50, 0x4A, 0x04, 0xE0}};
inline constexpr IID IID_IASelection = {0x1B7F6CB7, 0xB603, 0x4510, {0x9C, 0x6D, 0xB8, 0x02, 0x34, 0xB0, 0x6D, 0x9E}};
inline constexpr IID IID_IAMarkers = {0x85CD1572, 0x9E65, 0x4209, {0xA4, 0x66, 0xF3, 0x19, 0xC5, 0x61, 0xDD, 0x96}};
inline constexpr IID IID_IAScale = {0xE5EB80D4, 0xDCA4, 0x4C95, {0x81, 0x6F, 0x86, 0xE4, 0x44, 0xC8, 0x46, 0xFB}};
inline constexpr IID IID_IAScrollBarOptions = {0xF545D57E, 0x2CD4, 0x445B, {0x8B, 0xFA, 0x06, 0x5D, 0x14, 0xA2, 0x0A, 0x57}};
inline constexpr IID IID_IAItemColors = {0x30B7A21C, 0x9F9E, 0x410F, {0x8B, 0xBB, 0xEB, 0x8D, 0xF8, 0x7B, 0x83, 0xF0}};
// TimeLinesEvents::connect passes this id to FindConnectionPoint, and Relay::QueryInterface
// answers it with its plain IDispatch pointer. Both sides have to agree on the value, or the
// connection point is not found or the sink turns down the query.
inline constexpr IID DIID__IATimeLinesEvents = {0xBF4AF75A, 0x3A24, 0x437D, {0xA1, 0xE6, 0xDE, 0xA0, 0xC5, 0x5D, 0xE7, 0x76}};
// The same GUID under the IID_ plus struct name pattern that the dual interfaces follow; the
// double underscore comes from the struct's own leading underscore. It is defined from
// DIID__IATimeLinesEvents, so the two names cannot drift apart.
inline constexpr IID IID__IATimeLinesEvents = DIID__IATimeLinesEvents;

struct IATimeLine;
struct IASelection;

// Early-bound callers reach a method by its position in the vtable, not by its dispatch id. The
// three IUnknown and four IDispatch methods take slots 0 to 6, so get_BackColor is slot 7 and
// put_BackColor slot 8. No member has id 4 or 6, and such a gap takes no slot: get_BorderColor has
// id 5 but sits in slot 13. The order of the declarations must stay as it is, here and in the
// interfaces below.
struct IAItemColors : IDispatch {
    NUV_INTERFACE_ID(IAItemColors)
    virtual HRESULT get_BackColor(OLE_COLOR* pVal) = 0;             // 1
    // An OLE_COLOR is either an RGB value laid out as 0x00BBGGRR or a system colour index with the
    // high bit set. 0x000000FF is pure red, while 0x80000005 means whatever the system uses as
    // window background. Code that draws with such a value has to resolve it first, for example
    // with OleTranslateColor.
    virtual HRESULT put_BackColor(OLE_COLOR newVal) = 0;
    virtual HRESULT get_CaptionColor(OLE_COLOR* pVal) = 0;          // 2
    virtual HRESULT put_CaptionColor(OLE_COLOR newVal) = 0;
    virtual HRESULT get_CaptionBackColor(OLE_COLOR* pVal) = 0;      // 3
    virtual HRESULT put_CaptionBackColor(OLE_COLOR newVal) = 0;
    virtual HRESULT get_BorderColor(OLE_COLOR* pVal) = 0;           // 5
    virtual HRESULT put_BorderColor(OLE_COLOR newVal) = 0;
    virtual HRESULT get_BoundaryCaptionColor(OLE_COLOR* pVal) = 0;  // 7
    virtual HRESULT put_BoundaryCaptionColor(OLE_COLOR newVal) = 0;

protected:
    // Protected, so that delete on an interface pointer does not compile: lifetime belongs to
    // AddRef and Release. It is also not virtual, because a virtual destructor would add vtable
    // entries that COM clients do not expect. The implementing class does its own delete, as Relay
    // does in Release. The same holds for the other interfaces here.
    ~IAItemColors() = default;
};

// One interface serves both scroll bars: IATimeLines hands it out through HScroll and through
// VScroll. A member added for one direction is therefore present on the other too.
struct IAScrollBarOptions : IDispatch {
    NUV_INTERFACE_ID(IAScrollBarOptions)
    virtual HRESULT get_LargeChange(LONG* pVal) = 0;  // 1
    virtual HRESULT put_LargeChange(LONG newVal) = 0;
    virtual HRESULT get_SmallChange(LONG* pVal) = 0;  // 2
    virtual HRESULT put_SmallChange(LONG newVal) = 0;
    virtual HRESULT get_Width(LONG* pVal) = 0;        // 3
    virtual HRESULT put_Width(LONG newVal) = 0;
    virtual HRESULT get_Visible(ScrollVisibleType* pVal) = 0;  // 4
    virtual HRESULT put_Visible(ScrollVisibleType newVal) = 0;

protected:
    ~IAScrollBarOptions() = default;
};

struct IAScale : IDispatch {
    NUV_INTERFACE_ID(IAScale)
    virtual HRESULT get_BorderColor(OLE_COLOR* pVal) = 0;    // 1
    virtual HRESULT put_BorderColor(OLE_COLOR newVal) = 0;
    virtual HRESULT get_BackColor(OLE_COLOR* pVal) = 0;      // 2
    virtual HRESULT put_BackColor(OLE_COLOR newVal) = 0;
    virtual HRESULT get_CaptionsColor(OLE_COLOR* pVal) = 0;  // 3
    virtual HRESULT put_CaptionsColor(OLE_COLOR newVal) = 0;
    virtual HRESULT get_TickColor(OLE_COLOR* pVal) = 0;      // 4
    virtual HRESULT put_TickColor(OLE_COLOR newVal) = 0;
    virtual HRESULT get_Visible(VARIANT_BOOL* pVal) = 0;     // 5
    // VARIANT_BOOL is a 16-bit integer in which true is VARIANT_TRUE, that is -1 with all bits
    // set, and false is 0. Passing a C++ true stores 1, which is not equal to VARIANT_TRUE, so
    // convert explicitly and test for being different from VARIANT_FALSE.
    virtual HRESULT put_Visible(VARIANT_BOOL newVal) = 0;
    virtual HRESULT get_ZoomButtons(VARIANT_BOOL* pVal) = 0; // 6
    virtual HRESULT put_ZoomButtons(VARIANT_BOOL newVal) = 0;
    virtual HRESULT get_StartSelect(LONG* pVal) = 0;         // 7
    virtual HRESULT put_StartSelect(LONG newVal) = 0;
    virtual HRESULT get_EndSelect(LONG* pVal) = 0;           // 8
    virtual HRESULT put_EndSelect(LONG newVal) = 0;
    virtual HRESULT get_SelectedColor(OLE_COLOR* pVal) = 0;  // 9
    virtual HRESULT put_SelectedColor(OLE_COLOR newVal) = 0;
    virtual HRESULT get_CaptionFont(IFontDisp** pVal) = 0;   // 10
    // A putref accessor: late-bound callers reach it with DISPATCH_PROPERTYPUTREF, the form behind
    // Visual Basic's Set statement. The object properties of IATimeLine and IATimeLines such as
    // Colors, HScroll and Scale are declared as put instead and go through DISPATCH_PROPERTYPUT,
    // so the two kinds are not interchangeable for an Invoke implementation.
    virtual HRESULT putref_CaptionFont(IFontDisp* newVal) = 0;
    // Takes both ends in one call. With put_StartSelect and put_EndSelect a caller that moves both
    // ends passes through a moment in which one end is new and the other still old.
    virtual HRESULT SelectionRange(LONG StartSelect, LONG EndSelect) = 0;  // 11
    virtual HRESULT SetPos(LONG newVal) = 0;                 // 12
    virtual HRESULT get_ScaleType(ScaleType* pVal) = 0;      // 13
    virtual HRESULT put_ScaleType(ScaleType newVal) = 0;

protected:
    ~IAScale() = default;
};

struct IAMarkers : IDispatch {
    NUV_INTERFACE_ID(IAMarkers)
    virtual HRESULT Add(LONG Frame, LONG* RetVal) = 0;                         // 1
    virtual HRESULT Remove(LONG mIndex) = 0;                                   // 2
    virtual HRESULT get_Count(LONG* pVal) = 0;                                 // 3
    virtual HRESULT get_Marker(LONG mIndex, LONG* pVal) = 0;                   // 4
    virtual HRESULT get_MarkerColor(LONG mIndex, OLE_COLOR* pVal) = 0;         // 5
    // An indexed property. In a late-bound put the new value comes first in rgvarg and is the
    // named argument DISPID_PROPERTYPUT; the index follows it. For marker 3, rgvarg[0] holds the
    // colour and rgvarg[1] holds 3, the reverse of the C++ parameter order.
    virtual HRESULT put_MarkerColor(LONG mIndex, OLE_COLOR newVal) = 0;
    virtual HRESULT RemoveAll() = 0;                                           // 6
    // By the COM rules a BSTR handed out through a pointer belongs to the caller, who frees it
    // with SysFreeString. This applies to the other BSTR* results in these interfaces as well.
    virtual HRESULT get_ToolTipText(LONG mIndex, BSTR* pVal) = 0;              // 7
    // A BSTR passed by value stays the caller's, so an implementation that keeps the text has to
    // copy it. A null BSTR is by convention the same as an empty string and should not be taken
    // for an error or dereferenced.
    virtual HRESULT put_ToolTipText(LONG mIndex, BSTR newVal) = 0;
    virtual HRESULT get_ToolTipStyle(ToolTipStyleMarker* pVal) = 0;            // 8
    virtual HRESULT put_ToolTipStyle(ToolTipStyleMarker newVal) = 0;
    // Besides the index passed in, the call reports one through NewIndex. A caller that goes on
    // working with the marker should use that result and not assume that mIndex still refers to
    // it. Id 9 is not used by a member, hence the step from 8 to 10.
    virtual HRESULT SetMarker(LONG mIndex, LONG newVal, LONG* NewIndex) = 0;   // 10

protected:
    ~IAMarkers() = default;
};

// The ids are not contiguous: they run from 1 to 4, from 10 to 13 and from 18 to 61. A table
// indexed by id has to allow for the holes, and a vtable slot cannot be worked out from an id.
struct IASelection : IDispatch {
    NUV_INTERFACE_ID(IASelection)
    virtual HRESULT get_StartPos(LONG* pVal) = 0;     // 1
    virtual HRESULT put_StartPos(LONG newVal) = 0;
    virtual HRESULT get_EndPos(LONG* pVal) = 0;       // 2
    virtual HRESULT put_EndPos(LONG newVal) = 0;
    virtual HRESULT get_FadeInLen(LONG* pVal) = 0;    // 3
    virtual HRESULT put_FadeInLen(LONG newVal) = 0;
    virtual HRESULT get_FadeOutLen(LONG* pVal) = 0;   // 4
    virtual HRESULT put_FadeOutLen(LONG newVal) = 0;
    // There is no put half, so late-bound code that assigns to Index gets an error. A selection is
    // moved with IATimeLine::MoveSelection or, between lines, with IATimeLines::MoveSelection.
    virtual HRESULT get_Index(LONG* pVal) = 0;        // 10
    virtual HRESULT get_XMLString(BSTR* pVal) = 0;    // 11
    virtual HRESULT put_XMLString(BSTR newVal) = 0;
    virtual HRESULT Save(BSTR bstrFileName) = 0;      // 12
    virtual HRESULT Load(BSTR bstrFileName) = 0;      // 13
    virtual HRESULT get_Color(OLE_COLOR* pVal) = 0;                   // 18
    virtual HRESULT put_Color(OLE_COLOR newVal) = 0;
    virtual HRESULT get_ColorEnd(OLE_COLOR* pVal) = 0;                // 19
    virtual HRESULT put_ColorEnd(OLE_COLOR newVal) = 0;
    virtual HRESULT get_SelectedColor(OLE_COLOR* pVal) = 0;           // 20
    virtual HRESULT put_SelectedColor(OLE_COLOR newVal) = 0;
    virtual HRESULT get_SelectedColorEnd(OLE_COLOR* pVal) = 0;        // 21
    virtual HRESULT put_SelectedColorEnd(OLE_COLOR newVal) = 0;
    virtual HRESULT get_ActivedColor(OLE_COLOR* pVal) = 0;            // 22
    virtual HRESULT put_ActivedColor(OLE_COLOR newVal) = 0;
    virtual HRESULT get_ActivedColorEnd(OLE_COLOR* pVal) = 0;         // 23
    virtual HRESULT put_ActivedColorEnd(OLE_COLOR newVal) = 0;
    virtual HRESULT get_BoundaryColor(OLE_COLOR* pVal) = 0;           // 24
    virtual HRESULT put_BoundaryColor(OLE_COLOR newVal) = 0;
    virtual HRESULT get_SelectedBoundaryColor(OLE_COLOR* pVal) = 0;   // 25
    virtual HRESULT put_SelectedBoundaryColor(OLE_COLOR newVal) = 0;
    virtual HRESULT get_ActivedBoundaryColor(OLE_COLOR* pVal) = 0;    // 26
    virtual HRESULT put_ActivedBoundaryColor(OLE_COLOR newVal) = 0;
    virtual HRESULT get_FadeEnabled(VARIANT_BOOL* pVal) = 0;          // 27
    virtual HRESULT put_FadeEnabled(VARIANT_BOOL newVal) = 0;
    virtual HRESULT get_ToolTipText(BSTR* pVal) = 0;                  // 28
    virtual HRESULT put_ToolTipText(BSTR newVal) = 0;
    virtual HRESULT get_ToolTipStyle(ToolTipStyle* pVal) = 0;         // 29
    virtual HRESULT put_ToolTipStyle(ToolTipStyle newVal) = 0;
    virtual HRESULT get_ToolTipMaxWidth(LONG* pVal) = 0;              // 30
    virtual HRESULT put_ToolTipMaxWidth(LONG newVal) = 0;
    virtual HRESULT get_Text(BSTR* pVal) = 0;                         // 31
    virtual HRESULT put_Text(BSTR newVal) = 0;
    virtual HRESULT get_SynchroFade(VARIANT_BOOL* pVal) = 0;          // 32
    virtual HRESULT put_SynchroFade(VARIANT_BOOL newVal) = 0;
    virtual HRESULT get_FileName(BSTR* pVal) = 0;                     // 33
    virtual HRESULT put_FileName(BSTR newVal) = 0;
    // The double pointer does not reveal the direction: GetLineArray below has the same
    // SAFEARRAY** type for its array. Automation clients commonly pass arrays by reference, which
    // gives an input this type as well.
    virtual HRESULT SetVideoArray(SAFEARRAY** pArray) = 0;            // 34
    virtual HRESULT get_WaveColor(OLE_COLOR* pVal) = 0;               // 35
    virtual HRESULT put_WaveColor(OLE_COLOR newVal) = 0;
    virtual HRESULT GetOutFileName(BSTR* pVal) = 0;                   // 36
    // Easily confused with put_FileName. That one is the put half of property 33 and takes just a
    // name; this is a method with its own id 37, its own slot and a start and end argument beside
    // the name.
    virtual HRESULT PutFileName(BSTR name, LONG startMSec, LONG endMSec) = 0;  // 37
    virtual HRESULT get_TextColor(OLE_COLOR* pVal) = 0;               // 38
    virtual HRESULT put_TextColor(OLE_COLOR newVal) = 0;
    virtual HRESULT get_Samples(LONG* pVal) = 0;                      // 39
    virtual HRESULT get_StartOffset(LONG* pVal) = 0;                  // 40
    virtual HRESULT GetLineArray(LONG startSample, LONG endSample, SAFEARRAY** pArray) = 0;  // 41
    virtual HRESULT get_Param(LONG Index, VARIANT* pVal) = 0;         // 42
    // The VARIANT arrives by value, but a string, array or object inside it is still the caller's,
    // who clears it after the call. To keep the content an implementation copies it with
    // VariantCopy; a plain struct copy would leave a dangling pointer.
    virtual HRESULT put_Param(LONG Index, VARIANT newVal) = 0;
    virtual HRESULT get_ParamCount(LONG* pVal) = 0;                   // 43
    virtual HRESULT AddParam(VARIANT Value) = 0;                      // 44
    virtual HRESULT DeleteParam(LONG Index) = 0;                      // 45
    virtual HRESULT ClearParams() = 0;                                // 46
    virtual HRESULT get_ParamByLong(LONG Index, LONG* pVal) = 0;      // 47
    // Short in the name and VARIANT_BOOL in the signature agree, since VARIANT_BOOL is a typedef
    // of short. The result is 16 bits wide, so passing the address of a LONG through a cast would
    // leave its upper half unset.
    virtual HRESULT get_ParamByShort(LONG Index, VARIANT_BOOL* pVal) = 0;  // 48
    virtual HRESULT get_ParamByBSTR(LONG Index, BSTR* pVal) = 0;      // 49
    // LONG_PTR has the width of a pointer: 32 bits in a 32-bit process and 64 bits in a 64-bit
    // one. Storing the result in a LONG loses the upper half in a 64-bit build.
    virtual HRESULT get_ParamByArrayPtr(LONG Index, LONG_PTR* pVal) = 0;   // 50
    virtual HRESULT GetFrequency(LONG* pVal) = 0;                     // 51
    virtual HRESULT GetChannels(SHORT* pVal) = 0;                     // 52
    virtual HRESULT ReplaceWorkFileName(BSTR name) = 0;               // 53
    virtual HRESULT ClearTempFile() = 0;                              // 54
    virtual HRESULT get_Visible(VARIANT_BOOL* pVal) = 0;              // 55
    virtual HRESULT put_Visible(VARIANT_BOOL newVal) = 0;
    // Takes both positions at once, so no intermediate range has to exist. Going from 100..200 to
    // 300..400 with single puts, start first, would pass through 300..200, where the start lies
    // behind the end.
    virtual HRESULT SetPos(LONG StartPos, LONG EndPos) = 0;           // 56
    virtual HRESULT SetFormatEx(LONG compressFormatEx, LONG frequencyEx, LONG channelsEx, LONG bitPerSampleEx) = 0;  // 57
    // This property and TickColor after it have a put but no get on a selection, so a client that
    // needs the value later has to remember it. On IATimeLines, EnvelopeColor and
    // EnvelopeTickColor have both halves.
    virtual HRESULT put_EnvelopeColor(OLE_COLOR newVal) = 0;          // 58
    virtual HRESULT put_TickColor(OLE_COLOR newVal) = 0;              // 59
    virtual HRESULT Move(LONG newStart) = 0;                          // 60
    virtual HRESULT get_Enabled(VARIANT_BOOL* pVal) = 0;              // 61
    virtual HRESULT put_Enabled(VARIANT_BOOL newVal) = 0;

protected:
    ~IASelection() = default;
};

struct IATimeLine : IDispatch {
    // EventObjectReader queries an event's object argument for I::iid() before it calls the
    // handler. The id tied to this struct thus decides whether an object passes as IATimeLine* or
    // the event ends with DISP_E_TYPEMISMATCH.
    NUV_INTERFACE_ID(IATimeLine)
    virtual HRESULT get_Selection(LONG Index, IASelection** pVal) = 0;   // 1
    virtual HRESULT get_SelectionCount(LONG* pVal) = 0;                  // 2
    // By the COM rules an interface pointer returned through a double pointer carries a reference
    // that the caller must release. Receiving it with ComPtr's put(), as connect does for its
    // connection point, takes care of that.
    virtual HRESULT AddSelection(IASelection** pVal) = 0;                // 3
    virtual HRESULT DeleteSelection(LONG Index) = 0;                     // 4
    virtual HRESULT get_Caption(BSTR* pVal) = 0;                         // 5
    virtual HRESULT put_Caption(BSTR newVal) = 0;
    virtual HRESULT get_Param(LONG Index, VARIANT* pVal) = 0;            // 6
    virtual HRESULT put_Param(LONG Index, VARIANT newVal) = 0;
    virtual HRESULT get_ParamCount(LONG* pVal) = 0;                      // 7
    virtual HRESULT AddParam(VARIANT Value) = 0;                         // 8
    virtual HRESULT DeleteParam(LONG Index) = 0;                         // 9
    virtual HRESULT ClearParams() = 0;                                   // 10
    virtual HRESULT get_Index(LONG* pVal) = 0;                           // 11
    // The three colour sets, Colors, SelectedColors and DisableColors, share the one interface
    // IAItemColors. They differ in the property they are reached through, not in type, so the
    // compiler cannot catch one being passed for another.
    virtual HRESULT get_Colors(IAItemColors** pVal) = 0;                 // 12
    virtual HRESULT put_Colors(IAItemColors* newVal) = 0;
    virtual HRESULT get_SelectedColors(IAItemColors** pVal) = 0;         // 13
    virtual HRESULT put_SelectedColors(IAItemColors* newVal) = 0;
    virtual HRESULT get_DisableColors(IAItemColors** pVal) = 0;          // 14
    virtual HRESULT put_DisableColors(IAItemColors* newVal) = 0;
    virtual HRESULT get_Checked(VARIANT_BOOL* pVal) = 0;                 // 15
    virtual HRESULT put_Checked(VARIANT_BOOL newVal) = 0;
    virtual HRESULT get_Enabled(VARIANT_BOOL* pVal) = 0;                 // 16
    virtual HRESULT put_Enabled(VARIANT_BOOL newVal) = 0;
    virtual HRESULT get_XMLString(BSTR* pVal) = 0;                       // 17
    virtual HRESULT put_XMLString(BSTR newVal) = 0;
    virtual HRESULT Save(BSTR bstrFileName) = 0;                         // 18
    virtual HRESULT Load(BSTR bstrFileName) = 0;                         // 19
    virtual HRESULT get_ParamByLong(LONG Index, LONG* pVal) = 0;         // 20
    virtual HRESULT get_ParamByShort(LONG Index, VARIANT_BOOL* pVal) = 0;  // 21
    virtual HRESULT get_ParamByBSTR(LONG Index, BSTR* pVal) = 0;         // 22
    virtual HRESULT get_ParamByArrayPtr(LONG Index, LONG_PTR* pVal) = 0; // 23
    virtual HRESULT ClearSelections() = 0;                               // 24
    virtual HRESULT get_Height(LONG* pVal) = 0;                          // 25
    virtual HRESULT put_Height(LONG newVal) = 0;
    virtual HRESULT get_CheckBox(VARIANT_BOOL* pVal) = 0;                // 26
    virtual HRESULT put_CheckBox(VARIANT_BOOL newVal) = 0;
    virtual HRESULT InsertSelection(LONG Index, IASelection** pVal) = 0; // 27
    virtual HRESULT MoveSelection(LONG OldIndex, LONG NewIndex) = 0;     // 28
    virtual HRESULT DuplicateSelection(LONG Index, IASelection** Sel, IASelection** pVal) = 0;  // 29
    virtual HRESULT MakeVisible() = 0;                                   // 30
    // This id lies far outside the run 1 to 30 of the other members. Late-bound callers must use
    // the full value; in the vtable the pair simply follows MakeVisible in the next two slots.
    virtual HRESULT get_ActivedSelection(LONG* pVal) = 0;                // 0x60020024
    virtual HRESULT put_ActivedSelection(LONG newVal) = 0;

protected:
    ~IATimeLine() = default;
};

// No member has id 33 or 46; otherwise the ids run from 1 to 84. Where a property has both a get
// and a put they share one id, and Invoke tells them apart by its flags argument.
struct IATimeLines : IDispatch {
    NUV_INTERFACE_ID(IATimeLines)
    virtual HRESULT get_Item(LONG Index, IATimeLine** pVal) = 0;         // 1
    virtual HRESULT get_WorkingDir(BSTR* pVal) = 0;                      // 2
    virtual HRESULT put_WorkingDir(BSTR newVal) = 0;
    virtual HRESULT Add(IATimeLine** pVal) = 0;                          // 3
    virtual HRESULT get_Count(LONG* pVal) = 0;                           // 4
    virtual HRESULT Delete(LONG Index) = 0;                              // 5
    virtual HRESULT get_CaptionFont(IFontDisp** pVal) = 0;               // 6
    virtual HRESULT putref_CaptionFont(IFontDisp* newVal) = 0;
    virtual HRESULT get_SelectedIndex(LONG* pVal) = 0;                   // 7
    virtual HRESULT put_SelectedIndex(LONG newVal) = 0;
    virtual HRESULT get_MinPos(LONG* pVal) = 0;                          // 8
    virtual HRESULT put_MinPos(LONG newVal) = 0;
    virtual HRESULT get_MaxPos(LONG* pVal) = 0;                          // 9
    virtual HRESULT put_MaxPos(LONG newVal) = 0;
    virtual HRESULT get_BorderStyle(BorderStyle* pVal) = 0;              // 10
    virtual HRESULT put_BorderStyle(BorderStyle newVal) = 0;
    virtual HRESULT get_BorderColor(OLE_COLOR* pVal) = 0;                // 11
    virtual HRESULT put_BorderColor(OLE_COLOR newVal) = 0;
    virtual HRESULT get_CheckBoxes(VARIANT_BOOL* pVal) = 0;              // 12
    virtual HRESULT put_CheckBoxes(VARIANT_BOOL newVal) = 0;
    virtual HRESULT get_LineHeight(LONG* pVal) = 0;                      // 13
    virtual HRESULT put_LineHeight(LONG newVal) = 0;
    virtual HRESULT BeginUpdate() = 0;                                   // 14
    virtual HRESULT EndUpdate() = 0;                                     // 15
    virtual HRESULT SetViewRange(LONG StartView, LONG EndView) = 0;      // 16
    virtual HRESULT get_HScroll(IAScrollBarOptions** pVal) = 0;          // 17
    virtual HRESULT put_HScroll(IAScrollBarOptions* newVal) = 0;
    virtual HRESULT get_VScroll(IAScrollBarOptions** pVal) = 0;          // 18
    virtual HRESULT put_VScroll(IAScrollBarOptions* newVal) = 0;
    virtual HRESULT get_CursorColor(OLE_COLOR* pVal) = 0;                // 19
    virtual HRESULT put_CursorColor(OLE_COLOR newVal) = 0;
    virtual HRESULT get_SelCursorColor(OLE_COLOR* pVal) = 0;             // 20
    virtual HRESULT put_SelCursorColor(OLE_COLOR newVal) = 0;
    virtual HRESULT get_CursorStyle(CursorStyle* pVal) = 0;              // 21
    virtual HRESULT put_CursorStyle(CursorStyle newVal) = 0;
    virtual HRESULT get_Scale(IAScale** pVal) = 0;                       // 22
    virtual HRESULT put_Scale(IAScale* newVal) = 0;
    virtual HRESULT get_BackColor(OLE_COLOR* pVal) = 0;                  // 23
    virtual HRESULT put_BackColor(OLE_COLOR newVal) = 0;
    virtual HRESULT get_Markers(IAMarkers** pVal) = 0;                   // 24
    virtual HRESULT put_Markers(IAMarkers* newVal) = 0;
    virtual HRESULT get_MarkerColor(OLE_COLOR* pVal) = 0;                // 25
    virtual HRESULT put_MarkerColor(OLE_COLOR newVal) = 0;
    virtual HRESULT DeleteAll() = 0;                                     // 26
    virtual HRESULT ZoomIn() = 0;                                        // 27
    virtual HRESULT ZoomOut() = 0;                                       // 28
    virtual HRESULT ZoomFull() = 0;                                      // 29
    virtual HRESULT DrawMoveCursor(LONG Pos) = 0;                        // 30
    virtual HRESULT BeginMoveCursor() = 0;                               // 31
    virtual HRESULT EndMoveCursor() = 0;                                 // 32
    virtual HRESULT get_CursorType(CursorType* pVal) = 0;                // 34
    virtual HRESULT put_CursorType(CursorType newVal) = 0;
    virtual HRESULT get_RecalcFramerate(double* pVal) = 0;               // 35
    virtual HRESULT put_RecalcFramerate(double newVal) = 0;
    // Both directions work in LONG. A millisecond count in a LONG ends at 2147483647, a little
    // under 25 days, so results beyond that cannot be represented.
    virtual HRESULT FrameToTime(LONG Frame, LONG* MSec) = 0;             // 36
    virtual HRESULT TimeToFrame(LONG MSec, LONG* Frame) = 0;             // 37
    // GetStartView and GetEndView are methods with ids 38 and 39, whereas get_StartView and
    // get_EndView further down are read-only properties with ids 56 and 57. All four have slots of
    // their own, so neither pair can be dropped as a duplicate without shifting the methods after
    // it.
    virtual HRESULT GetStartView(LONG* pVal) = 0;                        // 38
    virtual HRESULT GetEndView(LONG* pVal) = 0;                          // 39
    virtual HRESULT GetMoveCursorPos(LONG* pVal) = 0;                    // 40
    virtual HRESULT AlignPosition(Align attr) = 0;                       // 41
    virtual HRESULT get_Chamfer(LONG* pVal) = 0;                         // 42
    virtual HRESULT put_Chamfer(LONG newVal) = 0;
    virtual HRESULT get_Superposition(VARIANT_BOOL* pVal) = 0;           // 43
    virtual HRESULT put_Superposition(VARIANT_BOOL newVal) = 0;
    virtual HRESULT Save(SHORT Flag, BSTR bstrFileName) = 0;             // 44
    virtual HRESULT Load(SHORT Flag, BSTR bstrFileName) = 0;             // 45
    virtual HRESULT get_Gradient(VARIANT_BOOL* pVal) = 0;                // 47
    virtual HRESULT put_Gradient(VARIANT_BOOL newVal) = 0;
    // Here the XML text is exchanged through two methods with a Flag argument and separate ids.
    // IATimeLine and IASelection offer it as a property, XMLString, with one id for both halves,
    // so code written for one form does not carry over to the other.
    virtual HRESULT GetXMLString(SHORT Flag, BSTR* pVal) = 0;            // 48
    virtual HRESULT PutXMLString(SHORT Flag, BSTR newVal) = 0;           // 49
    virtual HRESULT get_NumberPosition(ModeDraw* pVal) = 0;              // 50
    virtual HRESULT put_NumberPosition(ModeDraw newVal) = 0;
    virtual HRESULT Insert(LONG Index, IATimeLine** Line) = 0;           // 51
    virtual HRESULT DuplicateSelection(LONG Index, IASelection** Sel, IATimeLine** Line, IASelection** pVal) = 0;  // 52
    virtual HRESULT MoveLine(LONG OldIndex, LONG NewIndex) = 0;          // 53
    virtual HRESULT MoveSelection(LONG OldLineIndex, LONG OldSelIndex, LONG NewLineIndex, LONG NewSelIndex) = 0;  // 54
    virtual HRESULT MakeVisible(LONG Index) = 0;                         // 55
    virtual HRESULT get_StartView(LONG* pVal) = 0;                       // 56
    virtual HRESULT get_EndView(LONG* pVal) = 0;                         // 57
    virtual HRESULT get_FullZoom(VARIANT_BOOL* pVal) = 0;                // 58
    virtual HRESULT put_FullZoom(VARIANT_BOOL newVal) = 0;
    virtual HRESULT get_Envelope(VARIANT_BOOL* pVal) = 0;                // 59
    virtual HRESULT put_Envelope(VARIANT_BOOL newVal) = 0;
    virtual HRESULT BeginReading(SHORT AudioChannels) = 0;               // 60
    virtual HRESULT EndReading() = 0;                                    // 61
    virtual HRESULT Seek(LONG NewPos) = 0;                               // 62
    // An array handed back through pVal is the caller's to free with SafeArrayDestroy, as COM
    // requires for returned arrays.
    virtual HRESULT ReadAudio(LONG AmountSamples, SAFEARRAY** pVal) = 0; // 63
    virtual HRESULT get_EnvelopeTickColor(OLE_COLOR* pVal) = 0;          // 64
    virtual HRESULT put_EnvelopeTickColor(OLE_COLOR newVal) = 0;
    virtual HRESULT get_EnvelopeColor(OLE_COLOR* pVal) = 0;              // 65
    virtual HRESULT put_EnvelopeColor(OLE_COLOR newVal) = 0;
    virtual HRESULT get_Caption(BSTR* pVal) = 0;                         // 66
    virtual HRESULT put_Caption(BSTR newVal) = 0;
    virtual HRESULT get_EnvelopeType(SHORT* pVal) = 0;                   // 67
    virtual HRESULT put_EnvelopeType(SHORT newVal) = 0;
    virtual HRESULT get_LineType(SHORT* pVal) = 0;                       // 68
    virtual HRESULT put_LineType(SHORT newVal) = 0;
    virtual HRESULT ClearNotUsesTempFile() = 0;                          // 69
    virtual HRESULT BeginMoveOut() = 0;                                  // 70
    virtual HRESULT MouseMoveOut(LONG xPos, LONG yPos) = 0;              // 71
    // The coordinates are SHORT here and in MouseUpOut but LONG in MouseMoveOut. A caller that
    // sends the same point to all three has to keep it within -32768 to 32767: 40000 passes
    // through MouseMoveOut unchanged but becomes -25536 when narrowed to a SHORT.
    virtual HRESULT MouseDownOut(SHORT xPos, SHORT yPos, LONG MouseButton) = 0;   // 72
    virtual HRESULT MouseUpOut(SHORT xPos, SHORT yPos, IATimeLine** MoveLine) = 0;  // 73
    virtual HRESULT GetLengthHeader(LONG* pVal) = 0;                     // 74
    virtual HRESULT GetHeightScale(LONG* pVal) = 0;                      // 75
    virtual HRESULT get_Percent(LONG* pVal) = 0;                         // 76
    virtual HRESULT get_ResizeLine(VARIANT_BOOL* pVal) = 0;              // 77
    virtual HRESULT put_ResizeLine(VARIANT_BOOL newVal) = 0;
    virtual HRESULT get_FixedLines(SHORT* pVal) = 0;                     // 78
    virtual HRESULT put_FixedLines(SHORT newVal) = 0;
    virtual HRESULT get_ScrollVisible(VARIANT_BOOL* pVal) = 0;           // 79
    virtual HRESULT put_ScrollVisible(VARIANT_BOOL newVal) = 0;
    virtual HRESULT get_HighlightColor(OLE_COLOR* pVal) = 0;             // 80
    virtual HRESULT put_HighlightColor(OLE_COLOR newVal) = 0;
    virtual HRESULT get_ShadowColor(OLE_COLOR* pVal) = 0;                // 81
    virtual HRESULT put_ShadowColor(OLE_COLOR newVal) = 0;
    virtual HRESULT get_LevelTick(VARIANT_BOOL* pVal) = 0;               // 82
    virtual HRESULT put_LevelTick(VARIANT_BOOL newVal) = 0;
    virtual HRESULT SetAdditionalParam(BSTR ParamName, VARIANT ParamValue) = 0;   // 83
    // The caller initialises the VARIANT with VariantInit before the call and releases its content
    // with VariantClear afterwards. An output VARIANT is normally overwritten without being
    // cleared, so reusing one that still holds a string would leak it.
    virtual HRESULT GetAdditionalParam(BSTR ParamName, VARIANT* ParamValue) = 0;  // 84

protected:
    ~IATimeLines() = default;
};

// The outgoing dispatch interface: sinks are IDispatch objects whose Invoke
// receives these ids, with the arguments in reverse order.
struct _IATimeLinesEvents : IDispatch {
    // The struct adds no methods, so its vtable is that of IDispatch. This is why Relay can derive
    // from IDispatch directly and return the same pointer for this id.
    NUV_INTERFACE_ID(_IATimeLinesEvents)

protected:
    ~_IATimeLinesEvents() = default;
};

// The events' dispatch ids, DISPID_MouseDown = 1 … DISPID_SelectSelection = 28
// (the arguments of each: nuv/TimeLinesEventTable.h).
#define NUV_EVENT_ID(id, Name, ...) DISPID_##Name = id,
// Expands to nothing. The event table wants a macro for by-value arguments and one for answers,
// and the enum needs neither, so this one is passed for both.
#define NUV_EVENT_ID_ARGUMENT(Type, Name)
// The table entry for MouseDown becomes DISPID_MouseDown = 1, and the comma after the last entry
// is allowed in an enum. invokeHandler builds its switch from the same table, so an event added
// there gets its id, handler and case together. Two events with the same id would be accepted here
// but fail to compile there as a duplicate case label.
enum TimeLinesEventId : DISPID { NUV_TIMELINES_EVENTS(NUV_EVENT_ID, NUV_EVENT_ID_ARGUMENT, NUV_EVENT_ID_ARGUMENT) };
#undef NUV_EVENT_ID
#undef NUV_EVENT_ID_ARGUMENT
