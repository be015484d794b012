#include "ParentsFirst.h"

#include <functional>
#include <queue>
#include <string>
#include <unordered_map>

namespace {

// The walk over the old order by position: positions of the classes still
// to join, ready when their parent has joined, lowest position first.
class Ordering {
public:
    explicit Ordering(const std::vector<std::shared_ptr<JOVClass>>& classes)
        : classes_(classes), joined_(classes.size(), false) {
        for (std::size_t i = 0; i < classes.size(); ++i) {
            byName_.emplace(classes[i]->ClassName, i);
            children_[classes[i]->ParentClassName].push_back(i);
        }
    }

    std::vector<std::shared_ptr<JOVClass>> Run() {
        for (std::size_t i = 0; i < classes_.size(); ++i) {
            if (classes_[i]->ParentClassName.empty()) {
                Join(i);
            }
        }
        while (order_.size() < classes_.size()) {
            if (ready_.empty()) {
                Join(Stranded());
                continue;
            }
            const std::size_t next = ready_.top();
            ready_.pop();
            if (!joined_[next]) {
                Join(next);
            }
        }
        return order_;
    }

private:
    void Join(std::size_t i) {
        joined_[i] = true;
        order_.push_back(classes_[i]);
        if (const auto found = children_.find(classes_[i]->ClassName); found != children_.end()) {
            for (const std::size_t child : found->second) {
                if (!joined_[child]) {
                    ready_.push(child);
                }
            }
        }
    }

    // No class can join by its parent. A class whose parent is missing or
    // itself stays so until it joins, so both searches only move forward.
    std::size_t Stranded() {
        for (; orphanScan_ < classes_.size(); ++orphanScan_) {
            if (!joined_[orphanScan_] && !ParentRemains(orphanScan_)) {
                return orphanScan_;
            }
        }
        while (joined_[loopScan_]) {
            ++loopScan_;
        }
        return loopScan_;
    }

    bool ParentRemains(std::size_t i) const {
        const auto parent = byName_.find(classes_[i]->ParentClassName);
        return parent != byName_.end() && parent->second != i && !joined_[parent->second];
    }

    const std::vector<std::shared_ptr<JOVClass>>& classes_;
    std::vector<bool> joined_;
    std::unordered_map<std::string, std::size_t> byName_;
    std::unordered_map<std::string, std::vector<std::size_t>> children_;
    std::priority_queue<std::size_t, std::vector<std::size_t>, std::greater<>> ready_;
    std::vector<std::shared_ptr<JOVClass>> order_;
    std::size_t orphanScan_ = 0;
    std::size_t loopScan_ = 0;
};

} // namespace

std::vector<std::shared_ptr<JOVClass>> ParentsFirst(const std::vector<std::shared_ptr<JOVClass>>& Classes) {
    return Ordering(Classes).Run();
}
