// kwad in a web page: the game on the browser host, its data packaged with
// the program under /data.

#include "game/program.h"
#include "platform/pc.h"
#include "platform/web/web_host.h"

int main() {
  platform::web::WebHost host;
  platform::Pc pc(host, "/data");
  return game::RunProgram(pc);
}
