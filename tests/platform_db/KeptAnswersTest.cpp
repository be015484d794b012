#include "db/KeptAnswers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>

// The answers about driver files, kept for the process: the finding of one
// file's answer (a slow disk, a huge file) holds up no call about another.
namespace {

const auto Always = [](const std::string&) { return true; };

TEST(KeptAnswers, ACallWaitsOnlyOnTheFindingOfItsOwnKey) {
    auto& answers = *new db::KeptAnswers<std::string>; // kept for the process, as the layer keeps its own
    std::promise<void> release;
    std::promise<void> finding;
    auto slow = std::async(std::launch::async, [&] {
        return answers.Of(
            "slow",
            [&](const std::string&) {
                finding.set_value();
                release.get_future().wait();
                return std::string("slow answer");
            },
            Always);
    });
    finding.get_future().wait();
    auto other = std::async(std::launch::async, [&] {
        return answers.Of(
            "other", [](const std::string&) { return std::string("other answer"); }, Always);
    });
    // Only a call held up by the other key's finding would not be ready.
    const bool answered = other.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    release.set_value();
    EXPECT_TRUE(answered);
    EXPECT_EQ(other.get(), "other answer");
    EXPECT_EQ(slow.get(), "slow answer");
}

TEST(KeptAnswers, AnAnswerNotKeptIsFoundAgain) {
    auto& answers = *new db::KeptAnswers<std::string>; // kept for the process, as the layer keeps its own
    int finds = 0;
    const auto find = [&](const std::string& key) { return key + std::to_string(++finds); };
    const auto keepSecond = [](const std::string& answer) { return answer.ends_with('2'); };
    EXPECT_EQ(answers.Of("file", find, keepSecond), "file1");
    EXPECT_EQ(answers.Of("file", find, keepSecond), "file2");
    EXPECT_EQ(answers.Of("file", find, keepSecond), "file2");
    EXPECT_EQ(finds, 2);
}

} // namespace
