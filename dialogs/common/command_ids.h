// The command ids of the main window's menu items and tools: the toolkit's
// standard ids for standard actions and the program's own from 101. A menu
// item and a tool of the same action share one id and one handler.
#pragma once

namespace quillane::ids {

// The toolkit's standard ids (the window code checks them against its
// constants).
constexpr int Open = 5000;
constexpr int New = 5002;
constexpr int Save = 5003;
constexpr int SaveAs = 5004;
constexpr int Exit = 5006;
constexpr int Undo = 5007;
constexpr int Redo = 5008;
constexpr int About = 5014;
constexpr int HelpContents = 5015;
constexpr int Cut = 5031;
constexpr int Copy = 5032;
constexpr int Paste = 5033;
constexpr int Clear = 5034;
constexpr int Find = 5035;
constexpr int SelectAll = 5037;
constexpr int RecentFile1 = 5051;  // to 5059
constexpr int RecentFileCount = 9;

constexpr int PreviousFile = 101;
constexpr int NextFile = 102;
constexpr int FileByIndex = 103;
constexpr int ClearAll = 104;
constexpr int Unskew = 105;
constexpr int InvertSelection = 106;
constexpr int MoveSelectionLeft = 107;
constexpr int MoveSelectionRight = 108;
constexpr int MoveSelectionUp = 109;
constexpr int MoveSelectionDown = 110;
constexpr int BoxedFields = 111;
constexpr int Script = 113;
constexpr int Preferences = 114;
constexpr int FitInWindow = 115;
constexpr int ShowToolBar = 116;
constexpr int ShowTimeLine = 117;
constexpr int ShowStatusBar = 118;
constexpr int Source = 119;
constexpr int ResultDetails = 120;
constexpr int StrokeViewer = 121;
constexpr int Recognize = 128;
constexpr int FirstPage = 129;
constexpr int PreviousPage = 130;
constexpr int NextPage = 131;
constexpr int LastPage = 132;
constexpr int InsertPage = 133;
constexpr int DeletePage = 134;
constexpr int SavePageAs = 135;
constexpr int ConvertFiles = 140;
constexpr int LoadBackground = 141;
constexpr int TimeLineBeginning = 142;
constexpr int TimeLineBackward = 143;
constexpr int TimeLineForward = 144;
constexpr int TimeLineEnd = 145;
// The twelve page-view tools: tool number = id - FirstTool.
constexpr int FirstTool = 146;
constexpr int LastTool = 157;
constexpr int CommandLineSyntax = 158;
constexpr int Notebook = 159;
constexpr int ResultTree = 161;
constexpr int Slider = 163;

} // namespace quillane::ids
