// kwad in a web page: the game on the browser host, its data packaged with
// the program under /data.

#include "game/program.h"
#include "hosts/web/web_host.h"
#include "pc/pc.h"

int main() {
  hosts::web::WebHost host;
  pc::Pc pc(host, "/data");
  return game::RunProgram(pc);
}
