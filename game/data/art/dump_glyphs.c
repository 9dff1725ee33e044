/*
 * Renders the characters of a UTF-8 string with FreeType and prints the metrics and grey pixels of
 * each as one line, then the font's ascender. next_cp moves the text pointer on before the glyph
 * is loaded, so a character that fails to load is passed over.
 */
#include <ft2build.h>
#include FT_FREETYPE_H
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
/* dump FONT INDEX SIZE TEXT(utf8) -> lines: codepoint w h left top adv hexbytes */
static int next_cp(const unsigned char** s){const unsigned char*p=*s;int c;
 if(p[0]<0x80){c=p[0];*s+=1;} else if((p[0]&0xE0)==0xC0){c=((p[0]&31)<<6)|(p[1]&63);*s+=2;}
 else if((p[0]&0xF0)==0xE0){c=((p[0]&15)<<12)|((p[1]&63)<<6)|(p[2]&63);*s+=3;}
 else {c=((p[0]&7)<<18)|((p[1]&63)<<12)|((p[2]&63)<<6)|(p[3]&63);*s+=4;} return c;}
int main(int argc,char**argv){FT_Library lib;FT_Face f;FT_Init_FreeType(&lib);
 if(FT_New_Face(lib,argv[1],atoi(argv[2]),&f)){fprintf(stderr,"face\n");return 1;}
 FT_Set_Pixel_Sizes(f,0,atoi(argv[3]));
 const unsigned char*s=(const unsigned char*)argv[4];
 while(*s){int cp=next_cp(&s); if(FT_Load_Char(f,cp,FT_LOAD_RENDER|FT_LOAD_NO_BITMAP)) continue;
  /* The advance is in 1/64 pixel: 640 >> 6 prints 10. */
  FT_GlyphSlot g=f->glyph; printf("%d %d %d %d %d %ld ",cp,g->bitmap.width,g->bitmap.rows,g->bitmap_left,g->bitmap_top,g->advance.x>>6);
  /* Rows lie pitch bytes apart, which can be more than width. */
  for(unsigned y=0;y<g->bitmap.rows;y++)for(unsigned x=0;x<g->bitmap.width;x++)printf("%02x",g->bitmap.buffer[y*g->bitmap.pitch+x]);
  printf("\n");}
 printf("ascender %ld\n",f->size->metrics.ascender>>6);
 return 0;}
