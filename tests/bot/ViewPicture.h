// The bot tests' hand-made battles: a view drawn in text (BattleView::FromPicture), failing the
// test on a ragged picture.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bot/BattleView.h"

namespace bot_test {

inline bot::BattleView Map(const std::vector<std::string>& lines) {
    auto view = bot::BattleView::FromPicture(lines);
    EXPECT_TRUE(view.has_value());
    return view.value_or(bot::BattleView{});
}

}  // namespace bot_test
