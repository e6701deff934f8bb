// kdm print: every printout of the windows as a PDF, on a machine without
// a display as well.
#include <QGuiApplication>

#include "cli/cli_common.h"
#include "data/picture.h"
#include "platform/text.h"
#include "print/printouts.h"

namespace kdm::cli {

namespace {

struct PrintOptions {
  std::string what;   // page-a, page-b, file-a, ...
  std::string which;  // the form key, file, obligor number or table
  std::string pdf;
  std::string order;
  // Set by --no-hash to print page A without the control number.
  bool noHash = false;
  // Set by --all to print page A of every form of the current submission instead of one KEY.
  bool all = false;
};

// The painter needs a GUI application; the offscreen platform gives one
// without a display.
int withPainter(const std::function<int()>& run) {
  // The variable is set before the application is built, so Qt uses the offscreen platform even
  // where a display exists.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt's notes about the desktop session it does not need are no message of ours.
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
    // Only critical and fatal messages reach stderr; every other Qt message is dropped.
    if (type == QtCriticalMsg || type == QtFatalMsg) std::cerr << text.toStdString() << '\n';
  });
  // These are static because QGuiApplication keeps a reference to argc and the argv array, which
  // must stay valid for as long as the application lives.
  static int argc = 1;
  static char name[] = "kdm";
  static char* argv[] = {name, nullptr};
  // The application exists only while run() executes, and the whole printout is painted inside it.
  QGuiApplication app(argc, argv);
  return run();
}

// A form key as `kdm forms` lists it: identifier and type of calculation.
bool chooseFormKey(Context& ctx, const std::string& key) {
  // An obligor with an MBG has a blank in its identifier ("002601 01").
  if (charCount(key) != 9 || !isDigits(std::string(leftChars(key, 3)))) {
    ctx.out.message("Ključ obrasca ima 9 znakova: identifikator (7) i vrsta obračuna (2), kako ih ispisuje kdm forms; "
                    "a ne " + quoteInput(key));
    return false;
  }
  // For "002601 01", KonVeza takes the whole key, the identifier is the first seven characters
  // "002601 ", the type is "01", and Firma is 2, from the leading digits "002".
  ctx.GLO.KonVeza = key;
  ctx.GLO.Identifikator = std::string(leftChars(key, 7));
  ctx.GLO.VrsUpl = std::string(midChars(key, 7, 2));
  ctx.GLO.Firma = static_cast<std::int16_t>(std::stoi(std::string(leftChars(key, 3))));
  return true;
}

// Chooses the printout by the subcommand name. Each branch puts its argument into the globals or
// checks it, then builds a job. Arguments the parser cannot judge are refused here with kUsage or
// kFailed before any job is built.
int print(Context& ctx, const PrintOptions& o) {
  if (!ctx.usablePath(o.pdf)) return kFailed;
  std::unique_ptr<DataStore> store;
  if (!ctx.openStore(store)) return kFailed;
  Globals& GLO = ctx.GLO;
  std::optional<print::PrintJob> job;
  const std::string& w = o.what;
  if (w == "page-a" && o.all) {
    // With --all, IspisKB gets "N" under --no-hash and "D" otherwise.
    GLO.IspisKB = o.noHash ? "N" : "D";
    job = print::pagesAJob(GLO, *store);
  } else if (w == "page-a") {
    if (!chooseFormKey(ctx, o.which)) return kFailed;
    job = print::pageAJob(GLO, *store, !o.noHash);
  } else if (w == "page-b") {
    if (!chooseFormKey(ctx, o.which)) return kFailed;
    if (!o.order.empty() && o.order != "jmbg" && o.order != "name") {
      ctx.out.message("--order za stranicu B je jmbg ili name");
      return kUsage;
    }
    job = print::pageBJob(GLO, *store, o.order == "name");
  } else if (w == "file-a" || w == "file-b") {
    if (!ctx.requireFile(o.which)) return kFailed;
    job = w == "file-a" ? print::fileAJob(GLO, *store, o.which) : print::fileBJob(GLO, *store, o.which);
  } else if (w == "obligors") {
    job = print::obligorsJob(*store);
  } else if (w == "employees") {
    std::int16_t n = 0;
    // The digit and length tests keep stoi within 0 to 999; the comparison then also refuses 0.
    if (!isDigits(o.which) || o.which.size() > 3 || (n = static_cast<std::int16_t>(std::stoi(o.which))) < 1) {
      ctx.out.message("Broj poslodavca je od 1 do 999, a ne " + quoteInput(o.which));
      return kUsage;
    }
    GLO.Firma = n;
    job = print::employeesJob(GLO, *store);
  } else if (w == "codes") {
    // codeListFor gives nothing for an unknown table, or for an order that table does not accept.
    auto list = codeListFor(o.which, o.order);
    if (!list) {
      ctx.out.message("Nepoznat šifarnik ili redoslijed: " + quoteInput(o.which) +
                      (o.order.empty() ? "" : " " + quoteInput(o.order)) +
                      ". Šifarnici: TBVRSOBV, TBVRSUPL, TBOSNOBR, TBOZNSTA, TBSTOPE, TBOPCINE "
                      "(--order number|file|name)");
      return kFailed;
    }
    job = print::codeListJob(*list, *store);
  } else if (w == "findings") {
    job = print::findingsJob(*store);
  } else if (w == "controls") {
    job = print::controlsJob(*store);
  }
  // A kind with no branch, or an empty job from a builder, ends as a usage error.
  if (!job) return kUsage;
  // The PDF is written inside the painter's application; its result alone decides the exit status.
  return withPainter([&] { return print::writePdf(*job, o.pdf, ctx.out) ? kDone : kFailed; });
}

}  // namespace

void addPrintCommands(CLI::App& app, Context& ctx) {
  auto p = app.add_subcommand("print", "Print a form, a list or a report as a PDF");
  p->require_subcommand(1);
  // Each call gets its own PrintOptions, shared by the callback and the action that runs after
  // parsing. The returned pair lets the caller add options or replace the callback.
  auto add = [&](const char* name, const char* help, const char* arg, const char* argHelp) {
    auto o = std::make_shared<PrintOptions>();
    o->what = name;
    auto* cmd = p->add_subcommand(name, help);
    if (arg) cmd->add_option(arg, o->which, argHelp);
    cmd->add_option("--pdf", o->pdf, "The PDF to write")->required();
    cmd->callback([&ctx, o] { ctx.action = [&ctx, o] { return print(ctx, *o); }; });
    return std::make_pair(cmd, o);
  };
  {
    auto [cmd, o] = add("page-a", "Page A of the form KEY (as kdm forms lists it), or of every form of the submission",
                        "KEY", "The form key: identifier and type of calculation");
    cmd->add_flag("--no-hash", o->noHash, "Without the control number; the number of B pages instead");
    cmd->add_flag("--all", o->all, "Page A of every form of the current submission, one sheet each");
    // Replaces the callback that add set, so that exactly one of KEY and --all is required: with
    // both or neither, the equality holds and parsing fails.
    cmd->callback([&ctx, o = o] {
      if (o->all == !o->which.empty()) throw CLI::ValidationError("page-a", "give KEY or --all");
      ctx.action = [&ctx, o] { return print(ctx, *o); };
    });
  }
  {
    auto [cmd, o] = add("page-b", "The B pages of the form KEY", "KEY", "The form key");
    // KEY is required here, while for page-a it stays optional because --all can take its place.
    cmd->get_option("KEY")->required();
    cmd->add_option("--order", o->order, "jmbg (default) or name")->check(CLI::IsMember({"jmbg", "name"}));
  }
  add("file-a", "Page A of the first form of a submission file", "FILE", "The submission file")
      .first->get_option("FILE")->required();
  add("file-b", "The B pages of the first form of a submission file", "FILE", "The submission file")
      .first->get_option("FILE")->required();
  add("obligors", "The list of obligors", nullptr, nullptr);
  add("employees", "The employee rows of obligor N", "N", "The obligor's number").first->get_option("N")->required();
  {
    auto [cmd, o] = add("codes", "The list of a code table: TBVRSOBV, TBVRSUPL, TBOSNOBR, TBOZNSTA, TBSTOPE, TBOPCINE",
                        "TABLE", "The code table");
    cmd->get_option("TABLE")->required();
    cmd->add_option("--order", o->order, "TBOPCINE: number (default), file or name")
        ->check(CLI::IsMember({"number", "file", "name"}));
  }
  add("findings", "The report of the findings of the last formal check", nullptr, nullptr);
  // Besides the PDF, this printout also writes TEXTSIF.TXT in the data directory.
  add("controls", "The control matrix; also writes TEXTSIF.TXT in the data directory", nullptr, nullptr);
}

}  // namespace kdm::cli
