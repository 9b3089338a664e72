// The Params element: a parameter list as a Count attribute and one Param
// child per value.
//
//   <Params Count="2"><Param Type="3">7</Param><Param Type="8209" Dim="1"
//   Bounds="BQAAAAAAAAA=">AQIDBAU=</Param></Params>
//
// A scalar's text is its string conversion.  An array carries Dim, Bounds
// (base64 of one record per dimension, dimension 1 first: element count
// u32 LE, lower bound i32 LE) and the base64 of its raw data.  Arrays of
// strings, variants or interfaces hold pointers, which no document may
// supply: they are written with their bounds only and read back with empty
// elements.
#pragma once

#include "model/ParamList.h"
#include "persistence/DocumentRecords.h"
#include "persistence/XmlTextWriter.h"

namespace nuv::persistence {

void writeParams(XmlTextWriter& writer, const model::ParamList& params);

// The value a Param element describes into uninitialised *out; VT_EMPTY when
// it describes none (no Type, no usable Dim, Bounds that cannot be decoded,
// an array larger than the document could fill).
void readParam(const ParamRecord& param, VARIANT* out);

// Appends the values of the span of records.params (one per child element
// of a Params element, any name) to list.
void readParams(const DocumentRecords& records, Span span, model::ParamList& list);

}  // namespace nuv::persistence
