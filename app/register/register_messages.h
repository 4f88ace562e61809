#pragma once

// The texts of the windows' register work that runs in the register's program: the wait, its
// cancelling, and what the window says when that program cannot answer. The program's own
// refusals and failures reach the user in its own words.

#include <string_view>

namespace threadcalc::registerMessage {

inline constexpr std::string_view kReading = "正在读取台账…";
inline constexpr std::string_view kSaving = "正在保存到台账…";
inline constexpr std::string_view kCancel = "取消";
inline constexpr std::string_view kCancelled = "已取消读取台账";
// %1: why the program could not start, as the system says it.
inline constexpr std::string_view kCannotStart = "无法启动台账程序 thread-sheet-register：%1";
// %1: the exit status.
inline constexpr std::string_view kEndedWithoutAnswer = "台账程序没有回答就退出了（退出状态 %1）";
inline constexpr std::string_view kCrashed = "台账程序意外终止";
inline constexpr std::string_view kUnreadableAnswer = "台账程序的回答无法读取";

} // namespace threadcalc::registerMessage
