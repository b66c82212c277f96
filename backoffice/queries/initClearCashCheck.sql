-- An initialised account's cash per currency (its units' cash) beside the clearing's result,
-- for holders of menu 8103 of the account's company. CASHDIFF is what the clearing holds
-- beyond the account, so booking it onto a unit brings the account in line.
select * from (
  select k.l_date L_DATE, k.l_fund_id L_FUND_ID, f.vc_fund_name VC_FUND_NAME,
         (select min(a.l_asset_id) from tasset a where a.l_fund_id = k.l_fund_id) L_DEFAULT_ASSET,
         coalesce(b.vc_capital_account, '') VC_CAPITAL_ACCOUNT, coalesce(c.en_total_fee_qt, 0) EN_TOTAL_FEE_QT,
         k.vc_currency_no VC_CURRENCY_NO, round(coalesce(u.cash, 0), 2) FUNDCASH,
         coalesce(c.en_current_balance, 0) CLEARFUNDCASH,
         round(coalesce(c.en_current_balance, 0) - coalesce(u.cash, 0), 2) CASHDIFF, f.l_business_date L_BUSINESS_DATE
    from (select l_fund_id, vc_currency_no, max(l_date) l_date
            from (select l_fund_id, vc_currency_no, l_date from tclearassetday
                  union all select l_fund_id, vc_currency_no, l_date from tassetday) v
           group by l_fund_id, vc_currency_no) k
         join tfundinfo f on f.l_fund_id = k.l_fund_id
         left join (select l_fund_id, vc_currency_no, sum(en_current_cash) cash from tassetday
                     group by l_fund_id, vc_currency_no) u on u.l_fund_id = k.l_fund_id and u.vc_currency_no = k.vc_currency_no
         left join tclearassetday c on c.l_fund_id = k.l_fund_id and c.vc_currency_no = k.vc_currency_no
         left join tfundbroker b on b.l_fund_id = k.l_fund_id
   where f.l_company_no = (select o.l_company_no from toperator o where o.l_operator_no = :caller_operator_no)
     and exists (select 1 from topmenurights m where m.l_operator_no = :caller_operator_no and m.vc_menu_no = '8103')) x
 where 1 = 1 {conditions}
 order by x.L_FUND_ID, x.VC_CURRENCY_NO
