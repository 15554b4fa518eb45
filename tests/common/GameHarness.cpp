/*
 * Tools for driving the real game binary in tests. XvfbServer starts a virtual X server and learns
 * its display number through a pipe. ChildProcess forks the game with its own folder, environment
 * and output file. GameSession ties these together with a copied Data folder and a GameLog, and
 * steps through menus by clicking or pressing until an expected log line appears. Pointer and
 * keyboard input go through xdotool run in a shell, world coordinates are mapped to screen pixels
 * by WorldInWindow, and Screenshot reads the root window back through Xlib.
 */
#include "tests/common/GameHarness.h"

#include "tests/common/TempFolder.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <array>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <sstream>
#include <stb_image_write.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

XvfbServer::XvfbServer(int width, int height)
{
    int fds[2];
    // If the pipe cannot be made, pid and display stay at their defaults, so IsRunning and the
    // destructor see no server.
    if (pipe(fds) != 0)
        return;
    pid = fork();
    if (pid == 0)
    {
        close(fds[0]);
        // The server's own output is discarded so it does not mix with the test's output.
        const int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, STDOUT_FILENO);
        dup2(devnull, STDERR_FILENO);
        const std::string fd = std::to_string(fds[1]);
        const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
        // -displayfd makes the server write its display number, followed by a newline, to the
        // write end of the pipe whose descriptor number is passed here.
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
               "-noreset", static_cast<char*>(nullptr));
        // This runs only when exec fails; _exit skips the forked copy of the parent's atexit
        // handlers and stdio flushes.
        _exit(127);
    }
    // The parent closes its copy of the write end, so the read returns end-of-file if the child
    // dies without writing.
    close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    // Each character waits up to 10 s; reading stops at the newline, end-of-file, a read error or
    // a timeout.
    while (poll(&p, 1, 10000) > 0)
    {
        char c;
        if (read(fds[0], &c, 1) != 1 || c == '\n')
            break;
        number += c;
    }
    close(fds[0]);
    // A server that never reported a number leaves display empty.
    if (!number.empty())
        display = ":" + number;
}

XvfbServer::~XvfbServer()
{
    // Only a child that was actually forked is terminated and reaped.
    if (pid > 0)
    {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
}

ChildProcess::ChildProcess(const std::string& binary, const std::string& workingFolder,
                           const std::map<std::string, std::string>& environment,
                           const std::string& outputFile)
{
    pid = fork();
    if (pid == 0)
    {
        // Exit code 126 marks a working folder that could not be entered, and 127 below marks a
        // failed exec, so each can be told apart from the game's own codes.
        if (chdir(workingFolder.c_str()) != 0)
            _exit(126);
        // The output file is truncated, so Output shows only this run; if it cannot be opened, the
        // child keeps the parent's streams.
        const int out = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out >= 0)
        {
            dup2(out, STDOUT_FILENO);
            dup2(out, STDERR_FILENO);
        }
        // The variables are set in the child only, on top of the parent's inherited environment.
        for (const auto& [name, value] : environment)
            setenv(name.c_str(), value.c_str(), 1);
        execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
}

ChildProcess::~ChildProcess()
{
    if (IsRunning())
    {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
}

bool ChildProcess::IsRunning()
{
    // Once reaped, the result is cached in status, so waitpid is never called again for a pid the
    // system may reuse.
    if (pid <= 0 || status)
        return false;
    int raw = 0;
    if (waitpid(pid, &raw, WNOHANG) == pid)
    {
        // A normal exit gives its code, and a signal gives 128 plus its number; for example,
        // SIGKILL (9) gives 137.
        status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
        return false;
    }
    return true;
}

std::optional<int> ChildProcess::WaitForExit(std::chrono::milliseconds timeout)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    // Polls every 20 ms; on timeout, status is still empty and the caller gets nullopt.
    while (IsRunning() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return status;
}

std::string Xdotool(const std::string& display, const std::string& arguments)
{
    // The arguments go through the shell unquoted, and error output is dropped, so a failed
    // command yields empty output.
    const std::string command = "DISPLAY=" + display + " xdotool " + arguments + " 2>/dev/null";
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r"))
    {
        std::array<char, 256> buffer;
        // fgets reads at most 255 characters per call, so long lines arrive in pieces and are
        // joined here.
        while (fgets(buffer.data(), buffer.size(), pipe))
            output += buffer.data();
        pclose(pipe);
    }
    return output;
}

void PressKey(const std::string& display, const std::string& key)
{
    Xdotool(display, "keydown " + key);
    // Long enough to be seen in a frame of a level, however slowly the software renderer draws.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Xdotool(display, "keyup " + key);
}

void ClickAt(const std::string& display, int x, int y, int button)
{
    Xdotool(display, "mousemove " + std::to_string(x) + " " + std::to_string(y));
    // A button must see the cursor over it (hover) for a frame before the press counts, and a
    // loaded machine draws slow frames: rest before pressing and hold the press.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    Xdotool(display, "mousedown " + std::to_string(button));
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    Xdotool(display, "mouseup " + std::to_string(button));
}

std::string WaitForWindow(const std::string& display, const std::string& title,
                          std::chrono::milliseconds timeout)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end)
    {
        // The title is anchored at both ends and only visible windows match, so a partial title or
        // a hidden window is not taken.
        std::istringstream ids(Xdotool(display, "search --onlyvisible --name '^" + title + "$'"));
        std::string id;
        // The first id printed wins when several windows match.
        if (ids >> id)
            return id;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return {};
}

std::optional<WindowGeometry> GetWindowGeometry(const std::string& display, const std::string& windowId)
{
    // "xdotool getwindowgeometry --shell" prints WINDOW=, X=, Y=, WIDTH=, HEIGHT= lines.
    std::istringstream lines(Xdotool(display, "getwindowgeometry --shell " + windowId));
    WindowGeometry g;
    int found = 0;
    std::string line;
    while (std::getline(lines, line))
    {
        // Each line adds at most one to the count, and fewer than four matched lines means no
        // geometry is returned.
        if (std::sscanf(line.c_str(), "X=%d", &g.x) == 1 || std::sscanf(line.c_str(), "Y=%d", &g.y) == 1 ||
            std::sscanf(line.c_str(), "WIDTH=%d", &g.width) == 1 ||
            std::sscanf(line.c_str(), "HEIGHT=%d", &g.height) == 1)
            ++found;
    }
    if (found < 4)
        return std::nullopt;
    return g;
}

GameSession::GameSession(int screenWidth, int screenHeight)
    : x(screenWidth, screenHeight), log((home.Path() / "Vostrel/Zoverav/Zoverav.log").string())
{
    // The game runs from the work folder and loads Data relative to it, so the tree is copied
    // there recursively.
    std::filesystem::copy(std::string(ZOVERAV_SOURCE_DIR) + "/Data", work.Path() / "Data",
                          std::filesystem::copy_options::recursive);
}

void GameSession::WriteSetting(const std::string& name, const std::string& content) const
{
    TempFolder::WriteFile(SettingsFolder() + "/" + name, content);
}

std::string GameSession::Output() const { return TempFolder::ReadFile(work / "game-output.txt"); }

std::string GameSession::StartToMenu()
{
    using namespace std::chrono_literals;
    if (!x.IsRunning())
        return "Xvfb did not start";
    log.Restart();
    game = std::make_unique<ChildProcess>(
        ZOVERAV_GAME_BINARY, work.Path().string(),
        std::map<std::string, std::string>{{"DISPLAY", x.Display()}, {"XDG_DATA_HOME", home.Path().string()}},
        work / "game-output.txt");
    if (WaitForWindow(x.Display(), "ZOVERAV", 20s).empty())
        return "no game window:\n" + Output();
    // Moves the pointer to the same spot ClickWorld and DragWorld leave it at.
    Xdotool(x.Display(), "mousemove 1900 20");
    if (!log.WaitFor("SCENE: [Data/Scenes/SplashScreen.json] loaded"))
        return "no opening sequence:\n" + log.Tail();
    // PressFor repeats the key up to three times until this line appears.
    if (!PressFor("Escape", "SCENE: [Data/Scenes/MainMenuScene.json] loaded"))   // skips it
        return "no main menu:\n" + log.Tail();
    return "";
}

std::string GameSession::LevelToMenu()
{
    if (!PressFor("Escape", "SCENE: [Data/Scenes/PauseMenuScene.json] loaded as the pause overlay"))
        return "no pause menu:\n" + log.Tail();
    if (!ClickFor(0, -2.6,
                  "SCENE: [Data/Scenes/ConfirmScene.json] loaded as the confirm overlay"))   // "Main Menu"
        return "no confirm screen:\n" + log.Tail();
    // A click's world coordinates go through WorldOnScreen, so they assume the game window covers
    // the whole 1920x1080 screen.
    if (!ClickFor(-2.4, -1.0, "SCENE: [Data/Scenes/MainMenuScene.json] loaded"))   // "Yes"
        return "no main menu:\n" + log.Tail();
    return "";
}

std::string GameSession::QuitFromMenu()
{
    using namespace std::chrono_literals;
    if (!ClickFor(0, -4.8,
                  "SCENE: [Data/Scenes/ConfirmScene.json] loaded as the confirm overlay"))   // "Quit"
        return "no confirm screen:\n" + log.Tail();
    ClickWorld(x.Display(), -2.4, -1.0);   // "Yes": the game ends, so it is not repeated
    const std::optional<int> status = WaitForExit(20s);
    if (!status)
        return "the game did not quit from the confirm screen:\n" + log.Tail();
    // Any nonzero result fails, including 128 plus a signal number from a killed game.
    if (*status != 0)
        return "the game quit with status " + std::to_string(*status) + ":\n" + Output();
    return "";
}

namespace
{
template <typename Act> bool RepeatFor(GameLog& log, const std::string& line, Act act)
{
    // Three attempts of up to 5 s each bound the whole wait at about 15 s plus the time the
    // actions take.
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        act();
        // WaitFor moves the log cursor past a match, so each success consumes that line and a
        // later wait needs a new occurrence.
        if (log.WaitFor(line, std::chrono::seconds(5)))
            return true;
    }
    return false;
}
}   // namespace

bool GameSession::ClickFor(double worldX, double worldY, const std::string& line)
{
    return RepeatFor(log, line, [&] { ClickWorld(x.Display(), worldX, worldY); });
}

bool GameSession::PressFor(const std::string& key, const std::string& line)
{
    return RepeatFor(log, line, [&] { PressKey(x.Display(), key); });
}

ScreenPoint WorldOnScreen(double worldX, double worldY)
{
    return WorldInWindow({0, 0, 1920, 1080}, worldX, worldY);
}

ScreenPoint WorldInWindow(const WindowGeometry& window, double worldX, double worldY)
{
    // For a 1080-pixel-high window, 540 / (15 * tan 22.5°) ≈ 540 / 6.213 ≈ 86.9 pixels per world
    // unit.
    const double pixelsPerUnit = window.height / 2.0 / (15.0 * std::tan(22.5 * M_PI / 180.0));
    // The origin is the window centre and screen y grows downward: world (0, -2.6) lands at about
    // (960, 766) on a 1920x1080 window at (0, 0).
    return {static_cast<int>(std::lround(window.x + window.width / 2.0 + worldX * pixelsPerUnit)),
            static_cast<int>(std::lround(window.y + window.height / 2.0 - worldY * pixelsPerUnit))};
}

void ClickWorld(const std::string& display, double worldX, double worldY)
{
    const ScreenPoint at = WorldOnScreen(worldX, worldY);
    ClickAt(display, at.x, at.y);
    // A slow frame takes in every event since the last one and reads the cursor where it ends:
    // parked at once, it would be off the button the click was for.
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    Xdotool(display, "mousemove 1900 20");
}

void DragWorld(const std::string& display, double fromX, double fromY, double toX, double toY)
{
    const auto move = [&](double t) {
        // Straight-line interpolation in world space; t goes from 0 at the start point to 1 at the
        // end point.
        const ScreenPoint at = WorldOnScreen(fromX + (toX - fromX) * t, fromY + (toY - fromY) * t);
        Xdotool(display, "mousemove " + std::to_string(at.x) + " " + std::to_string(at.y));
    };
    // Slow enough for a loaded machine: the press must be seen over the start before the cursor
    // moves on, and every step in a frame of its own.
    move(0);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    Xdotool(display, "mousedown 1");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Eight steps, 100 ms apart, spread the drag over about 0.8 s.
    constexpr int Steps = 8;
    for (int step = 1; step <= Steps; ++step)
    {
        move(static_cast<double>(step) / Steps);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    Xdotool(display, "mouseup 1");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    Xdotool(display, "mousemove 1900 20");
}

bool GameLog::WaitFor(const std::string& text, std::chrono::milliseconds timeout)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    do
    {
        // The whole file is read again on each poll, since the game keeps appending to it.
        const std::string log = TempFolder::ReadFile(path);
        // The search starts at seen, so text matched by an earlier wait is skipped.
        if (const size_t at = log.find(text, seen); at != std::string::npos)
        {
            seen = at + text.size();
            return true;
        }
        // The do-while makes at least one check even with a zero timeout.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (std::chrono::steady_clock::now() < end);
    return false;
}

std::string GameLog::Tail() const
{
    const std::string log = TempFolder::ReadFile(path);
    // Returns up to 2000 characters before the last match plus everything after it; for example,
    // seen = 5000 gives the log from offset 3000 onward.
    return log.substr(seen > 2000 ? seen - 2000 : 0);
}

size_t GameLog::Count(const std::string& text) const
{
    const std::string log = TempFolder::ReadFile(path);
    size_t count = 0;
    // Counts non-overlapping occurrences across the whole file, ignoring seen, by restarting the
    // search just past each match.
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + text.size()))
        ++count;
    return count;
}

std::optional<Screenshot> Screenshot::Take(const std::string& display)
{
    // Each call opens and closes its own X connection, so no connection is held between shots.
    Display* x = XOpenDisplay(display.c_str());
    if (!x)
        return std::nullopt;
    const Window root = DefaultRootWindow(x);
    XWindowAttributes attributes;
    // The root window's size is the screen size, so the whole screen is captured.
    XGetWindowAttributes(x, root, &attributes);
    XImage* image = XGetImage(x, root, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    std::optional<Screenshot> shot;
    if (image)
    {
        shot.emplace();
        shot->width = attributes.width;
        shot->height = attributes.height;
        // Three bytes per pixel in rows top to bottom: pixel (x, y) starts at byte (y * width + x)
        // * 3.
        shot->rgb.resize(static_cast<size_t>(shot->width) * shot->height * 3);
        for (int yy = 0; yy < shot->height; ++yy)
            for (int xx = 0; xx < shot->width; ++xx)
            {
                const unsigned long pixel = XGetPixel(image, xx, yy);
                unsigned char* out = &shot->rgb[(static_cast<size_t>(yy) * shot->width + xx) * 3];
                // The fixed shifts of 16 and 8 turn the masked fields into bytes when red, green
                // and blue sit in bits 16–23, 8–15 and 0–7.
                out[0] = static_cast<unsigned char>((pixel & image->red_mask) >> 16);
                out[1] = static_cast<unsigned char>((pixel & image->green_mask) >> 8);
                out[2] = static_cast<unsigned char>(pixel & image->blue_mask);
            }
        XDestroyImage(image);
    }
    XCloseDisplay(x);
    return shot;
}

Screenshot::Rgb Screenshot::At(int x, int y) const
{
    // A point outside the image gives a value-initialized colour rather than reading past the
    // buffer.
    if (x < 0 || y < 0 || x >= width || y >= height)
        return {};
    const unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    return {p[0], p[1], p[2]};
}

bool Screenshot::SavePng(const std::string& path) const
{
    // The row stride is width * 3 with no padding, matching how rgb was filled; false means the
    // PNG writer failed.
    return stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3) != 0;
}
