// The mixing kernels against the plain arithmetic they stand for.
#include "audio/MixKernels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace nuv::test {
namespace {

// The order matters little for the value but keeps the cast in range: dropping the fraction
// towards zero comes first, then the clamp, so the conversion to 16 bits never sees a number it
// can't hold.
int16_t plainSaturated(double value)
{
    const double t = std::trunc(value);
    return static_cast<int16_t>(t < -32768 ? -32768 : t > 32767 ? 32767 : t);
}

std::vector<int16_t> randomSamples(std::size_t count, std::mt19937& rng)
{
    std::uniform_int_distribution<int> value(-32768, 32767);
    std::vector<int16_t> samples(count);
    for (auto& s : samples)
        s = static_cast<int16_t>(value(rng));
    // The extremes, where truncation and saturation matter.
    if (count >= 2) {
        samples[0] = -32768;
        samples[1] = 32767;
    }
    return samples;
}

TEST(MixKernels, EnvelopeScalesTheFirstTwoChannelsByHalfOfOnePlusGain)
{
    // A fixed seed gives the same samples and gains on each run, so a failure can be repeated.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> gain(-1.0f, 1.0f);
    // Frame counts around the vector width, for the tails.
    for (int channels : {1, 2, 3}) {
        for (std::size_t frames : {1u, 3u, 4u, 5u, 17u, 1000u}) {
            // Two values more than the kernel is given; the span passed below ends before them.
            const auto in = randomSamples(frames * channels + 2, rng);
            std::vector<float> gains(frames);
            for (auto& g : gains)
                g = gain(rng);
            gains[0] = 1.0f;  // full level: the sample itself
            std::vector<int16_t> out(frames * channels);
            audio::applyEnvelope(std::span(in).first(frames * channels), gains, channels, out);
            for (std::size_t f = 0; f < frames; ++f) {
                for (int c = 0; c < channels; ++c) {
                    const std::size_t i = f * channels + c;
                    // Gain 1 gives a factor of 1, gain 0 one half and gain -1 silence. Channels
                    // from the third on bypass the envelope and must come out unchanged.
                    const int16_t expected = c < 2 ? plainSaturated(in[i] * 0.5 * (1.0 + gains[f])) : in[i];
                    ASSERT_EQ(out[i], expected) << "channels " << channels << " frame " << f;
                }
            }
        }
    }
}

TEST(MixKernels, EnvelopeGainsOutsideTheLevelRangeSaturate)
{
    // With gain 2 the factor is 1.5, so 30000 becomes 45000 and is held at 32767, while 100
    // becomes 150. With gain -3 the factor is -1, which flips the sign.
    const std::vector<int16_t> in = {30000, -30000, 100, -100, 30000, -30000};
    const std::vector<float> gains = {2.0f, 2.0f, -3.0f};
    std::vector<int16_t> out(in.size());
    audio::applyEnvelope(in, gains, 2, out);
    EXPECT_EQ(out, (std::vector<int16_t>{32767, -32768, 150, -150, -30000, 30000}));
}

TEST(MixKernels, WeightedAccumulationTruncatesTheProductThenSaturatesTheSum)
{
    std::mt19937 rng(11);
    for (double weight : {1.0, 0.5, 1.0 / 3.0, 0.125}) {
        for (std::size_t count : {1u, 4u, 7u, 1024u}) {
            const auto line = randomSamples(count + 2, rng);
            auto out = randomSamples(count + 2, rng);
            // The kernel adds in place, so the values before the call must be kept to work out the
            // expected sums.
            const auto before = out;
            audio::accumulateWeighted(std::span(out).first(count), std::span(line).first(count), weight);
            // Truncating the product first is not the same as truncating the sum: adding 5 at
            // weight 0.5 to -3 gives -3 + 2 = -1, whereas truncating -0.5 would give 0.
            for (std::size_t i = 0; i < count; ++i)
                ASSERT_EQ(out[i], plainSaturated(before[i] + std::trunc(line[i] * weight))) << weight << " " << i;
            EXPECT_EQ(out[count], before[count]);  // nothing past the span
        }
    }
    // Where 16-bit arithmetic would wrap to the other sign, the sum stays at the end.
    std::vector<int16_t> out = {30000, -30000, 5};
    audio::accumulateWeighted(out, std::vector<int16_t>{10000, -10000, -3}, 1.0);
    EXPECT_EQ(out, (std::vector<int16_t>{32767, -32768, 2}));
}

TEST(MixKernels, OnePassMixEqualsTheEnvelopeThenTheWeightedSum)
{
    std::mt19937 rng(13);
    std::uniform_real_distribution<float> gain(-1.0f, 1.0f);
    for (int channels : {1, 2, 3}) {
        for (std::size_t frames : {1u, 4u, 9u, 4096u, 5000u}) {
            const auto in = randomSamples(frames * channels, rng);
            std::vector<float> gains(frames);
            for (auto& g : gains)
                g = gain(rng);
            // Starting from random content instead of silence makes sums reach the limits, so
            // saturation is compared too.
            const auto start = randomSamples(frames * channels, rng);
            for (double weight : {1.0, 1.0 / 3.0}) {
                std::vector<int16_t> twoPasses = start, onePass = start, scaled(in.size());
                audio::applyEnvelope(in, gains, channels, scaled);
                audio::accumulateWeighted(twoPasses, scaled, weight);
                // The result must match to the last bit, so the single pass has to truncate and
                // saturate after the envelope as well as after the weighting.
                audio::mixScaledInto(onePass, in, gains, channels, weight);
                ASSERT_EQ(onePass, twoPasses) << channels << " channels, " << frames << " frames, " << weight;
            }
        }
    }
}

// The order of the calls is part of the result, because each addition truncates. In the second
// frame below, 101 / 2 then -1 / 2 gives 50, then 49; the other way round it would give 0, then
// 50.
TEST(MixKernels, SharedSegmentsAddTheirShareInOrder)
{
    // Two segments over three frames of one channel: k = 1, 2, 2.
    std::vector<int16_t> mix(3, 0);
    // Holds, for each frame, how many segments cover it, and each segment adds its value divided
    // by that number. 101 / 2 is kept as 50 and -7 / 2 as -3, both cut towards zero.
    const std::vector<int32_t> coverage = {1, 2, 2};
    audio::addShared(mix, std::vector<int16_t>{100, 101, -7}, coverage, 1);
    EXPECT_EQ(mix, (std::vector<int16_t>{100, 50, -3}));
    // The second segment starts one frame later.
    audio::addShared(std::span(mix).subspan(1), std::vector<int16_t>{-1, 9}, std::span(coverage).subspan(1), 1);
    // trunc(-0.5 + 50) = 49, trunc(4.5 - 3) = 1
    EXPECT_EQ(mix, (std::vector<int16_t>{100, 49, 1}));
}

TEST(MixKernels, SampleStoresSaturate)
{
    EXPECT_EQ(audio::saturate16(40000), 32767);
    EXPECT_EQ(audio::saturate16(-40000), -32768);
    EXPECT_EQ(audio::saturate16(-5), -5);
    EXPECT_EQ(audio::truncateToSample(-2.9), -2);
    // Too large for any integer type, so the limit has to be applied before the conversion. The
    // NaN below fits no range and must become silence.
    EXPECT_EQ(audio::truncateToSample(1e300), 32767);
    EXPECT_EQ(audio::truncateToSample(std::nan("")), 0);
}

}  // namespace
}  // namespace nuv::test
