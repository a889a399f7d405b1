/*
 * Runs a private CUPS daemon under a temporary folder and drives it with the system's command-line
 * tools. The constructor calls start(), which writes the daemon's two configuration files and
 * backends, launches cupsd in the foreground and waits for its socket. Any failed step fills
 * skipReason_, which makes running() false and turns the later calls into refusals. Once the
 * socket answers, the environment and libcups both point at it, so lpadmin, lp and the program's
 * own spooler talk to this daemon; the destructor stops it and puts the previous server setting
 * back.
 */
#include "support/PrivateCups.h"

#include "platform/devices/PrintSpooler.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cups/cups.h>
#include <grp.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
// Writes the whole text and then sets the permissions; false on any failed step, so a partly
// written file counts as a failure.
bool writeFile(const QString& path, const QByteArray& text, QFile::Permissions permissions)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text) == text.size() &&
           f.setPermissions(permissions);
}

// The stand-in backend: without arguments it lists no devices; otherwise it appends the job's bytes (the spool
// file the daemon names, or its standard input) to received/<queue>.
const QByteArray BackendScript = "#!/bin/sh\n"
                                 "[ $# -eq 0 ] && exit 0\n"
                                 "out=\"$CUPS_SERVERROOT/received/$PRINTER\"\n"
                                 "if [ -n \"$6\" ]; then cat -- \"$6\" >> \"$out\"; else cat >> \"$out\"; fi\n";

// True when a client can connect to the Unix socket at socketPath, which is how start() tells that
// cupsd is ready; the descriptor is closed at once either way.
bool accepts(const QString& socketPath)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(socketPath);
    // Copies at most one byte less than sun_path holds, so the zero-filled address stays
    // terminated even when the path is too long.
    std::memcpy(addr.sun_path, path.constData(), std::min<size_t>(path.size(), sizeof addr.sun_path - 1));
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    return ok;
}
} // namespace

PrivateCups::PrivateCups() : dir_(QDir::tempPath() + QStringLiteral("/nudo-cups-XXXXXX"))
{
    // Keeps any previous CUPS_SERVER so the destructor can restore it, or unset it when there was
    // none.
    if (const char* old = std::getenv("CUPS_SERVER"))
        oldServer_ = QByteArray(old);
    // A failed start may leave a launched daemon behind, for example one that never opened its
    // socket; it is stopped here so nothing keeps running for a suite that will be skipped.
    if (!start()) {
        if (daemon_.state() != QProcess::NotRunning) {
            daemon_.terminate();
            daemon_.waitForFinished(5000);
        }
        qWarning("private CUPS daemon not started: %s", qPrintable(skipReason_));
    }
}

PrivateCups::~PrivateCups()
{
    // Asks the daemon to end, and kills it when it has not ended after five seconds.
    if (daemon_.state() != QProcess::NotRunning) {
        daemon_.terminate();
        if (!daemon_.waitForFinished(5000)) {
            daemon_.kill();
            daemon_.waitForFinished(5000);
        }
    }
    if (oldServer_)
        ::setenv("CUPS_SERVER", oldServer_->constData(), 1);
    else
        ::unsetenv("CUPS_SERVER");
    // A null server makes libcups drop the private socket and take its default again, matching the
    // restored environment.
    cupsSetServer(nullptr);
}

QString PrivateCups::tool(const char* name) const
{
    // Searches the usual system folders by name, since they need not be on the test's PATH; an
    // empty result means the tool is missing.
    return QStandardPaths::findExecutable(QLatin1String(name),
                                          {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin"),
                                           QStringLiteral("/sbin"), QStringLiteral("/bin")});
}

bool PrivateCups::start()
{
    const QString cupsd = tool("cupsd");
    // Each missing tool ends start() before anything is written.
    if (cupsd.isEmpty() || tool("lpadmin").isEmpty() || tool("lp").isEmpty()) {
        skipReason_ = QStringLiteral("cupsd, lpadmin or lp is not installed (packages cups-daemon, cups-client)");
        return false;
    }
    if (!dir_.isValid()) {
        skipReason_ = QStringLiteral("no temporary folder");
        return false;
    }
    const QString root = dir_.path();
    socket_ = root + QStringLiteral("/cups.sock");
    // The daemon's user reads and writes below the folder.
    QFile::setPermissions(root, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                    QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    // The folders the configuration below names; received collects the backends' output, one file
    // per queue.
    for (const char* sub : {"spool/temp", "cache", "state", "log", "bin/backend", "bin/filter", "received"})
        QDir().mkpath(root + QLatin1Char('/') + QLatin1String(sub));
    // ServerBin points into the private folder, so the daemon's helper programs are reached
    // through this link to the system's copy.
    if (!QFile::link(QStringLiteral("/usr/lib/cups/daemon"), root + QStringLiteral("/bin/daemon"))) {
        skipReason_ = QStringLiteral("cannot link the daemon's helpers");
        return false;
    }
    // Run by the superuser, the daemon runs a backend that only its owner may read as that owner, so it can write
    // the job's bytes into this folder.
    const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    // Device URIs of these three schemes are served by the script, so a queue on usb:, parallel:
    // or socket: writes into received/.
    for (const char* scheme : {"usb", "parallel", "socket"})
        writeFile(root + QStringLiteral("/bin/backend/") + QLatin1String(scheme), BackendScript, ownerOnly);

    // cups-files.conf: every path the daemon keeps files under lies inside the private folder, and
    // FileDevice allows file: device URIs.
    QByteArray files = "FileDevice Yes\n"
                       "ServerRoot " + QFile::encodeName(root) + "\n"
                       "ServerBin " + QFile::encodeName(root) + "/bin\n"
                       "StateDir " + QFile::encodeName(root) + "/state\n"
                       "CacheDir " + QFile::encodeName(root) + "/cache\n"
                       "RequestRoot " + QFile::encodeName(root) + "/spool\n"
                       "TempDir " + QFile::encodeName(root) + "/spool/temp\n"
                       "Printcap " + QFile::encodeName(root) + "/printcap\n"
                       "AccessLog " + QFile::encodeName(root) + "/log/access_log\n"
                       "ErrorLog " + QFile::encodeName(root) + "/log/error_log\n"
                       "PageLog " + QFile::encodeName(root) + "/log/page_log\n";
    // As the superuser the daemon keeps its default user and group; otherwise it is told to use
    // the current user's own.
    if (::geteuid() != 0) {
        // An ordinary user's daemon runs everything as that user.
        if (const passwd* pw = ::getpwuid(::geteuid()))
            files += "User " + QByteArray(pw->pw_name) + "\n";
        if (const group* gr = ::getgrgid(::getegid()))
            files += "Group " + QByteArray(gr->gr_name) + "\nSystemGroup " + QByteArray(gr->gr_name) + "\n";
    }
    // cupsd.conf: the daemon listens only on the private socket and allows every request, so the
    // tools need no authentication.
    const QByteArray conf = "Listen " + QFile::encodeName(socket_) + "\n"
                            "Browsing Off\nWebInterface No\nLogLevel warn\nMaxJobs 0\n"
                            "<Location />\nOrder Allow,Deny\nAllow all\n</Location>\n"
                            "<Policy default>\n<Limit All>\nOrder Allow,Deny\nAllow all\n</Limit>\n</Policy>\n";
    const QFile::Permissions readable = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    if (!writeFile(root + QStringLiteral("/cups-files.conf"), files, readable) ||
        !writeFile(root + QStringLiteral("/cupsd.conf"), conf, readable)) {
        skipReason_ = QStringLiteral("cannot write the daemon's configuration");
        return false;
    }

    // The daemon's merged output goes to a file in the log folder, not into a pipe nobody reads.
    daemon_.setProcessChannelMode(QProcess::MergedChannels);
    daemon_.setStandardOutputFile(root + QStringLiteral("/log/daemon_output"));
    // -f keeps cupsd in the foreground so QProcess tracks the daemon itself; -c and -s name the
    // two configuration files written above.
    daemon_.start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"), root + QStringLiteral("/cupsd.conf"),
                          QStringLiteral("-s"), root + QStringLiteral("/cups-files.conf")});
    if (!daemon_.waitForStarted(5000)) {
        skipReason_ = QStringLiteral("cupsd did not start: ") + daemon_.errorString();
        return false;
    }
    // Polls every 10 ms for up to 500 tries, about five seconds, and stops early once the daemon
    // has exited.
    for (int i = 0; i < 500 && !accepts(socket_); ++i) {
        if (daemon_.state() == QProcess::NotRunning)
            break;
        QThread::msleep(10);
    }
    if (!accepts(socket_)) {
        QFile log(root + QStringLiteral("/log/error_log"));
        // The last 600 bytes of the daemon's error log, if it can be read, explain the failure in
        // the skip reason.
        const QByteArray why = log.open(QIODevice::ReadOnly) ? log.readAll().right(600) : QByteArray();
        skipReason_ = QStringLiteral("cupsd does not answer on its socket: ") + QString::fromLocal8Bit(why);
        return false;
    }
    ::setenv("CUPS_SERVER", QFile::encodeName(socket_).constData(), 1);
    cupsSetServer(QFile::encodeName(socket_).constData());
    return true;
}

// Runs a tool found by tool() with CUPS_SERVER set to the private socket and waits up to 15
// seconds; a tool still running then is killed and counts as a failure. The merged output is
// handed back even when the tool fails, and a non-zero exit or a crash is logged.
bool PrivateCups::run(const QString& program, const QStringList& args, QString* output) const
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CUPS_SERVER"), socket_);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(tool(program.toLatin1().constData()), args);
    if (!p.waitForFinished(15000)) {
        p.kill();
        p.waitForFinished(1000);
        return false;
    }
    const QString text = QString::fromLocal8Bit(p.readAll());
    if (output)
        *output = text;
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        qWarning("%s failed: %s", qPrintable(program), qPrintable(text));
        return false;
    }
    return true;
}

bool PrivateCups::addQueue(const QString& name, const QString& deviceUri, const QString& makeAndModel)
{
    if (!running())
        return false;
    // The driver file is named after the queue inside the private folder, so each queue gets its
    // own.
    const QString ppd = dir_.path() + QStringLiteral("/") + name + QStringLiteral(".ppd");
    const QByteArray model = makeAndModel.toLatin1();
    // A minimal driver description whose single cupsFilter line takes raw jobs with no filter, so
    // the device gets the submitted bytes unchanged; ShortNickName keeps at most the first 31
    // characters of makeAndModel.
    const QByteArray text = "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n"
                            "*LanguageVersion: English\n*LanguageEncoding: ISOLatin1\n*PCFileName: \"TEST.PPD\"\n"
                            "*Manufacturer: \"Test\"\n*Product: \"(Test)\"\n*ModelName: \"" + model + "\"\n"
                            "*ShortNickName: \"" + model.left(31) + "\"\n*NickName: \"" + model + "\"\n"
                            "*PSVersion: \"(3010.000) 0\"\n*cupsFilter: \"application/vnd.cups-raw 0 -\"\n";
    if (!writeFile(ppd, text, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther))
        return false;
    // -E after -p enables the queue and lets it accept jobs; -v sets the device URI and -P
    // installs the driver file.
    return run(QStringLiteral("lpadmin"), {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                                           deviceUri, QStringLiteral("-P"), ppd});
}

bool PrivateCups::removeQueue(const QString& name)
{
    return running() && run(QStringLiteral("lpadmin"), {QStringLiteral("-x"), name});
}

bool PrivateCups::setStopped(const QString& name, bool stopped)
{
    // Stopping and starting go through cupsdisable and cupsenable via run(), so they fail like any
    // other tool call.
    return running() && run(stopped ? QStringLiteral("cupsdisable") : QStringLiteral("cupsenable"), {name});
}

int PrivateCups::submit(const QString& name, const QByteArray& data, const QString& title, bool held)
{
    if (!running())
        return 0;
    // Every job goes through this same file, overwritten each time; run() waits for lp to end
    // before the next submit can overwrite it.
    const QString file = dir_.path() + QStringLiteral("/job.bin");
    if (!writeFile(file, data, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther))
        return 0;
    // -o raw keeps the daemon from filtering the bytes, and -H indefinite holds the job until it
    // is released.
    QStringList args{QStringLiteral("-d"), name, QStringLiteral("-t"), title, QStringLiteral("-o"),
                     QStringLiteral("raw")};
    if (held)
        args << QStringLiteral("-H") << QStringLiteral("indefinite");
    args << file;
    QString output;
    if (!run(QStringLiteral("lp"), args, &output))
        return 0;
    // "request id is NAME-12 (1 file(s))"
    const qsizetype dash = output.indexOf(name + QLatin1Char('-'));
    return dash < 0 ? 0 : output.mid(dash + name.size() + 1).section(QLatin1Char(' '), 0, 0).toInt();
}

bool PrivateCups::waitUntilIdle(const QString& name, std::chrono::milliseconds timeout)
{
    // Checks every 20 ms through the program's own spooler; the default ten seconds allow about
    // 500 checks, and false means jobs were still listed at the end.
    for (auto waited = std::chrono::milliseconds{0}; waited < timeout; waited += std::chrono::milliseconds{20}) {
        if (PrintSpooler::instance().activeJobs(name).isEmpty())
            return true;
        QThread::msleep(20);
    }
    return false;
}

QByteArray PrivateCups::received(const QString& name) const
{
    QFile f(dir_.path() + QStringLiteral("/received/") + name);
    // Empty until the backend has written anything for this queue, since the file exists only
    // after its first job.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
