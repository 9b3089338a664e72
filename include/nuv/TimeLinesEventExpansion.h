// Expanding one event of nuv/TimeLinesEventTable.h twice, as a parameter
// list and as an argument list (a handler that passes its arguments on, a
// sender that packs them): the table's IN and REF become pairs (Type, Name),
// and NUV_EVENT_EACH applies a macro to each pair, separated by commas.
//
//   A handler that emits a signal of the same name and arguments: define
//   FORWARD(id, Name, ...) as
//     void on##Name(NUV_EVENT_EACH(NUV_EVENT_PARAMETER, __VA_ARGS__)) override
//     { emit Name(NUV_EVENT_EACH(NUV_EVENT_NAME, __VA_ARGS__)); }
//   and expand
//   NUV_TIMELINES_EVENTS(FORWARD, NUV_EVENT_PAIR_IN, NUV_EVENT_PAIR_REF_REFERENCE)
//
// An answer becomes LONG& with NUV_EVENT_PAIR_REF_REFERENCE (the typed
// sink's form), LONG* with NUV_EVENT_PAIR_REF_POINTER (the senders' form).
#pragma once

#include <nuv/TimeLinesEventInfo.h>

#define NUV_EVENT_PAIR_IN(Type, Name) (Type, Name)
#define NUV_EVENT_PAIR_REF_POINTER(Type, Name) (Type*, Name)
#define NUV_EVENT_PAIR_REF_REFERENCE(Type, Name) (Type&, Name)
// (Type, Name) -> Type Name  and  (Type, Name) -> Name
#define NUV_EVENT_PARAMETER(pair) NUV_EVENT_PARAMETER_I pair
#define NUV_EVENT_PARAMETER_I(Type, Name) Type Name
#define NUV_EVENT_NAME(pair) NUV_EVENT_NAME_I pair
#define NUV_EVENT_NAME_I(Type, Name) Name

#define NUV_EVENT_EACH(M, ...) NUV_EVENT_EACH_CAT(NUV_EVENT_EACH_, NUV_EVENT_EACH_COUNT(__VA_ARGS__))(M __VA_OPT__(, ) __VA_ARGS__)
#define NUV_EVENT_EACH_CAT(a, b) NUV_EVENT_EACH_CAT_I(a, b)
#define NUV_EVENT_EACH_CAT_I(a, b) a##b
#define NUV_EVENT_EACH_COUNT(...) NUV_EVENT_EACH_COUNT_I(__VA_ARGS__ __VA_OPT__(, ) 7, 6, 5, 4, 3, 2, 1, 0)
#define NUV_EVENT_EACH_COUNT_I(a1, a2, a3, a4, a5, a6, a7, count, ...) count
#define NUV_EVENT_EACH_0(M)
#define NUV_EVENT_EACH_1(M, a) M(a)
#define NUV_EVENT_EACH_2(M, a, ...) M(a), NUV_EVENT_EACH_1(M, __VA_ARGS__)
#define NUV_EVENT_EACH_3(M, a, ...) M(a), NUV_EVENT_EACH_2(M, __VA_ARGS__)
#define NUV_EVENT_EACH_4(M, a, ...) M(a), NUV_EVENT_EACH_3(M, __VA_ARGS__)
#define NUV_EVENT_EACH_5(M, a, ...) M(a), NUV_EVENT_EACH_4(M, __VA_ARGS__)
#define NUV_EVENT_EACH_6(M, a, ...) M(a), NUV_EVENT_EACH_5(M, __VA_ARGS__)
#define NUV_EVENT_EACH_7(M, a, ...) M(a), NUV_EVENT_EACH_6(M, __VA_ARGS__)
static_assert(nuv::kMaxEventArguments == 7, "NUV_EVENT_EACH covers the longest argument list");
