/*
 * Numbers the dialog and page resources that the web tests use.
 */
#pragma once
#define IDD_WEB_TEST 201
#define IDR_WEB_TEST_PAGE 202
