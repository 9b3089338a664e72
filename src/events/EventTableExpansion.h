// Expanding one event of nuv/TimeLinesEventTable.h twice, as a parameter
// list and as an argument list: the table's IN and REF become pairs
// (Type, Name), and NUV_EACH applies a macro to each pair, separated by
// commas.  Enough for the longest argument list of the table.
#pragma once

#include <nuv/TimeLinesEventInfo.h>

#define NUV_EVENT_PAIR_IN(Type, Name) (Type, Name)
#define NUV_EVENT_PAIR_REF(Type, Name) (Type*, Name)
// (Type, Name) -> Type Name  and  (Type, Name) -> Name
#define NUV_EVENT_PARAMETER(pair) NUV_EVENT_PARAMETER_I pair
#define NUV_EVENT_PARAMETER_I(Type, Name) Type Name
#define NUV_EVENT_NAME(pair) NUV_EVENT_NAME_I pair
#define NUV_EVENT_NAME_I(Type, Name) Name

#define NUV_EACH(M, ...) NUV_EACH_CAT(NUV_EACH_, NUV_EACH_COUNT(__VA_ARGS__))(M __VA_OPT__(, ) __VA_ARGS__)
#define NUV_EACH_CAT(a, b) NUV_EACH_CAT_I(a, b)
#define NUV_EACH_CAT_I(a, b) a##b
#define NUV_EACH_COUNT(...) NUV_EACH_COUNT_I(__VA_ARGS__ __VA_OPT__(, ) 7, 6, 5, 4, 3, 2, 1, 0)
#define NUV_EACH_COUNT_I(a1, a2, a3, a4, a5, a6, a7, count, ...) count
#define NUV_EACH_0(M)
#define NUV_EACH_1(M, a) M(a)
#define NUV_EACH_2(M, a, ...) M(a), NUV_EACH_1(M, __VA_ARGS__)
#define NUV_EACH_3(M, a, ...) M(a), NUV_EACH_2(M, __VA_ARGS__)
#define NUV_EACH_4(M, a, ...) M(a), NUV_EACH_3(M, __VA_ARGS__)
#define NUV_EACH_5(M, a, ...) M(a), NUV_EACH_4(M, __VA_ARGS__)
#define NUV_EACH_6(M, a, ...) M(a), NUV_EACH_5(M, __VA_ARGS__)
#define NUV_EACH_7(M, a, ...) M(a), NUV_EACH_6(M, __VA_ARGS__)
static_assert(nuv::kMaxEventArguments == 7, "NUV_EACH covers the longest argument list");
